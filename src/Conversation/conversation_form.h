#pragma once
// The frame of the conversation program's screens (the lesson forms and the menu): a borderless,
// centred form of 1008 pixels' width (15120 twips) with its background picture FormPic, the picture
// buttons BtnRestart(0) to BtnRestart(3), the hint line LabMain, the learner's name and hidden id,
// the level label Level(1), the idle countdown's marker LabzzTimer, the small picture IconImage and
// three form timers. The shared routines (form_ops.h) reach these controls by name.
//
// A press on the form itself (its background) drags the window. A picture button's Tag names its
// current role (tag()/setTag()); a press gives it a pressed look until the release, which clicks it.
// The form sees every key before its controls do (key preview): Form_KeyDown gets the key pressed
// anywhere on the form and may swallow it.
#include <QLabel>
#include <QString>
#include <QWidget>

#include <array>

namespace kld::platform {
class FormTimer;
}
namespace kld::forms {
class WindowDrag;
}

namespace kld::conversation {

// The Tag of a control or form: a text the steps keep on it.
QString tag(const QObject *object);
void setTag(QObject *object, const QString &text);

// Arial as the screens were laid out, drawn with its metric twin.
QFont screenFont(double points, bool bold = false);

class ConversationForm : public QWidget {
    Q_OBJECT
public:
    // name: the form's Name ("Test", "Practice", "Conversation", "Menu"); heightTwips: 10095 or 10005.
    ConversationForm(const QString &name, int heightTwips, QWidget *parent = nullptr);
    ~ConversationForm() override;

    // Event handlers, called by the controls and callable from tests. The defaults do nothing but
    // the button hint (ShowButtonHint).
    virtual void BtnRestart_Click(int index);
    virtual void BtnRestart_MouseMove(int index);
    virtual void FormPic_MouseMove();
    // A key pressed on the form or any of its controls, before the control has it; true swallows it.
    virtual bool Form_KeyDown(QKeyEvent *event);

    // Controls.
    QLabel *FormPic = nullptr;
    std::array<QLabel *, 4> BtnRestart{};
    QLabel *LabMain = nullptr;
    QLabel *UserName = nullptr;
    QLabel *UserID = nullptr;
    QLabel *IconImage = nullptr;
    QLabel *LabzzTimer = nullptr;
    QLabel *Level1 = nullptr; // "Level(1)"
    platform::FormTimer *Timer1 = nullptr;
    platform::FormTimer *Timer2 = nullptr;
    platform::FormTimer *Timer3 = nullptr;

    // Places a picture button (twips), as each form lays its buttons out. The usual places: the
    // left and right columns, the top row and the bottom row.
    void placeButton(int index, int leftTwips, int topTwips);
    static constexpr int kButtonTwips = 780;
    static constexpr int kLeftColumnTwips = 360;
    static constexpr int kRightColumnTwips = 15120 - 360 - kButtonTwips;
    static constexpr int kTopRowTwips = 240;
    int bottomRowTwips() const;

protected:
    // The look of a picture button while it is held down.
    static const QString &pressedLook();
    // A hidden label holding state, with its design caption.
    QLabel *stateLabel(const QString &name, const QString &caption = {});
    // A visible label of the form, in pixels.
    QLabel *screenLabel(const QString &name, const QRect &place, double points, bool bold = false);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    class KeyPreview;
    forms::WindowDrag *m_drag = nullptr;
    void createControls();
    QLabel *m_pressed = nullptr;
};

} // namespace kld::conversation
