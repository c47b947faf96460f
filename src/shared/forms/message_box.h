#pragma once
// The course's message box: one box for every program, each program's differences kept in a small
// variant description (sizes, texts, pictures, sizing constants, the pointer).
//
// Protocol, in every program: the caller gives the text and shows the box, modally (the caller goes
// on when it has closed) or not. A text with a "?" anywhere is a question and gets OK and Cancel,
// any other text a single button in the middle. The box sizes itself in height to its text, follows
// the learner's language (caption "El Método Quorvin" and the Spanish Cancel for learner codes above
// 2) and may put the mouse pointer on its first button. Every box answers alike:
//   - the answer is reset to False (0) when a box opens, so a box never returns an earlier box's;
//   - OK of a question answers True (1); Cancel and the single button answer False (0);
//   - Enter acts as the single button, or as OK of a question (the diploma's box: always as OK);
//   - Esc, and closing the box any other way (the window manager's close, Alt+F4), answer False;
//   - once the program is ending (loaded_forms.h) no box shows, and an open box closes answering
//     False, so no box flashes up after the learner has asked to leave.
//
// A program picks its preset, binds the box to its own message text, learner code and answer, and
// may supply its pictures (by default taken from the program's own resources) and its pointer rule:
//
//     // the uninstaller: answers 1 or 0 into its 16-bit answer
//     forms::showMessageBox(new forms::MessageBox(forms::boxes::uninstaller(), state.MessageText,
//                                                 state.LearnerCode, forms::AnswerSlot(&state.MessageAnswer)),
//                           forms::Modality::Modal);
//
//     // the conversation program: its own MBox class over the shared box
//     class MBox : public forms::MessageBox {
//     public:
//         MBox() : MessageBox(forms::boxes::conversation(), state().MessageText,
//                             state().LearningLanguage, forms::AnswerSlot(&state().MessageAnswer)) {}
//     protected:
//         void loadPicture(QLabel *icon, const QString &name) override { LoadControlPicture(icon, name); }
//     };
#include <QColor>
#include <QDialog>
#include <QString>

#include <array>
#include <optional>

class QFrame;
class QLabel;

namespace kld::forms {

enum class Modality { Modal, Modeless };

// Which carriage returns (character 13) the height rule counts as extra lines.
enum class CarriageReturns {
    Anywhere,       // every carriage return of the text
    FirstTwoOnly,   // only among the text's first two characters
};

// How one program's box differs from the others. Places and sizes in twips (15 to a pixel) as laid
// out; the sizing constants in pixels where marked.
struct MessageBoxVariant {
    // The window: its caption at design and its outer size as designed.
    QString designCaption{};
    int designWidthTwips = 8280;
    int designHeightTwips = 3435;
    QColor background{92, 120, 133};

    // The text label Msg.
    QString textFamily{};
    double textPoints = 18;
    bool textBold = false;
    QColor textColour{Qt::white};
    int textLeftTwips = 480;
    int textWidthTwips = 7455;

    // The picture at the top left (IconImage): one for a question, one for any other text. A variant
    // without picture names has no IconImage.
    QString questionPicture{};
    QString exclamationPicture{};

    // The buttons: faces Cmd(0) to Cmd(2) and the words Lab(0) to Lab(2) on them; a whole face takes
    // the clicks.
    // 0 and 1 are OK and Cancel of a question, 2 the single button in the middle.
    std::array<int, 3> buttonLeftTwips{360, 6720, 3540};
    std::array<int, 3> wordLeftTwips{360, 6720, 3533};
    int buttonTopTwips = 2400;   // the faces' design top inside the window
    std::array<QString, 3> buttonWords{QStringLiteral("OK"), QStringLiteral("Cancel"), QStringLiteral("OK")};
    QString spanishCancel{};     // Lab(1) for learner codes above 2
    QColor buttonFace{0, 128, 0};
    QColor buttonText{Qt::white};

    // The height rule (layOutMessageBox()).
    int textPaddingPixels = 26;  // added to the text's height in the content height
    int tailTwips = 500;         // added to the window's height
    int rowAboveBottom = 70;     // pixels from the buttons' top to the bottom of the inner area
    CarriageReturns carriageReturns = CarriageReturns::Anywhere;

    // Enter answers OK also in a single-button box.
    bool enterAlwaysOk = false;

    // The pointer goes to the first button shown (across: the middle of its face; down: this far
    // down its word). Nothing: the box leaves the pointer alone.
    std::optional<double> pointerDepth{};
    bool yieldBeforePointer = false;   // let pending events run once before placing it
};

// The presets of the course's programs.
namespace boxes {
const MessageBoxVariant &mainProgram();    // KLD: no picture, caption "KLD"
const MessageBoxVariant &conversation();   // KLDC: pictures, "Cancela", a smaller box
const MessageBoxVariant &alphabet();       // KLDA: the conversation box, the pointer placed without a yield
const MessageBoxVariant &uninstaller();    // Remover: no picture, answers 1 and 0 (bind an int)
const MessageBoxVariant &diploma();        // Plovik: pictures, single button "Other", Enter always OK
} // namespace boxes

// Where a program keeps the answer of its boxes: a Boolean (True for OK of a question) or a number
// (1 for OK of a question, else 0). An empty slot keeps no answer.
class AnswerSlot {
public:
    AnswerSlot() = default;
    explicit AnswerSlot(bool *flag) : m_flag(flag) {}
    explicit AnswerSlot(int *number) : m_number(number) {}
    void set(bool ok) const;

private:
    bool *m_flag = nullptr;
    int *m_number = nullptr;
};

// The height rule: for a text whose label is textHeight pixels tall in a font of fontPoints, the
// box's inner height and the top of its button row (rowAboveBottom above the bottom). The inner
// height never leaves the buttons on the text.
struct MessageBoxLayout {
    int innerHeight;
    int buttonRow;
};
MessageBoxLayout layOutMessageBox(const MessageBoxVariant &variant, const QString &text, double fontPoints,
                                  int textHeight);

class MessageBox : public QDialog {
    Q_OBJECT
public:
    MessageBox(const MessageBoxVariant &variant, QString text, long learnerCode, AnswerSlot answer,
               QWidget *parent = nullptr);

    // Event handlers, callable from tests. Form_Load lays the box out for its text and resets the
    // answer; showMessageBox() calls it.
    void Form_Load();
    void Lab_Click(int index);
    void Form_KeyDown(int key);
    void Lab_MouseMove(int index);
    void Form_MouseMove();

    bool isQuestion() const { return m_question; }
    const MessageBoxVariant &variant() const { return m_variant; }

    // Controls (IconImage is nullptr in a variant without pictures).
    QLabel *Msg = nullptr;
    QLabel *IconImage = nullptr;
    std::array<QFrame *, 3> Cmd{};
    std::array<QLabel *, 3> Lab{};

protected:
    // Puts the picture of that name into the icon; by default from the program's own resources, and
    // an empty place when the program lacks it.
    virtual void loadPicture(QLabel *icon, const QString &name);
    // Puts the pointer on the first button by the variant's rule.
    virtual void placePointer();

    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend MessageBox *showMessageBox(MessageBox *box, Modality modality);
    void createControls();
    void layOutForText();
    void answer(bool ok);

    const MessageBoxVariant m_variant;
    const QString m_text;
    const long m_learnerCode;
    const AnswerSlot m_answer;
    bool m_question = false;
    bool m_answered = false;
    quint64 m_generation = 0;
};

// Shows the box (which it takes over): Modal returns when the box has closed (the program's timers
// keep running meanwhile) and gives nullptr; Modeless returns the open box at once. Once the program
// is ending the box is not shown: the answer is False and the result nullptr.
MessageBox *showMessageBox(MessageBox *box, Modality modality);

} // namespace kld::forms
