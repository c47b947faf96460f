#pragma once
// Diacriticals: the accent help of the drill, a book of four pages (typing accents, ñ and ü, the
// function keys, ser and estar), in English or, for the Spanish interface, in Spanish. The drill
// opens it from its help button; Previous and Next leaf through it, Close or Esc return to the drill.
#include <QWidget>

#include <array>

class QLabel;

namespace kld {

class Diacriticals : public QWidget {
    Q_OBJECT
public:
    explicit Diacriticals(QWidget *parent = nullptr);

    static constexpr int kLastPage = 4;

    QLabel *FormPic;
    QLabel *LabPageNo;
    std::array<QLabel *, 3> BtnNext{};   // 1 previous page, 2 next page
    QLabel *BtnDone;

    int Page = 1;

    // Events, callable from tests.
    void Form_Load();
    void BtnNext_Click(int index);
    void BtnDone_Click();
    // True when the key was taken (Esc).
    bool Form_KeyPress(int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ShowDiacriticsPage();
};

} // namespace kld
