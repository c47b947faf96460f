#pragma once
// The form Uninstall: the instruction, the list of what will be removed, the note, and the buttons
// Uninstall (cmd(1)) and Exit (cmd(2)), over the form's background.
#include <QWidget>

#include <array>

class QLabel;
class QListWidget;
class QPushButton;

namespace kld::remover {

class Uninstall : public QWidget {
    Q_OBJECT
public:
    explicit Uninstall(QWidget *parent = nullptr);

    // Loading: the texts in the administrator's language and the list of what the plan removes.
    void Form_Load();
    // cmd(1) asks and removes; cmd(2) ends the program at once.
    void cmd_Click(int index);

    QLabel *FormPic = nullptr;
    std::array<QLabel *, 3> LabMain{};        // (0) the instruction, (2) the note
    std::array<QPushButton *, 3> cmd{};       // (1) Uninstall, (2) Exit
    QLabel *PlanHeading = nullptr;
    QListWidget *PlanList = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
};

} // namespace kld::remover
