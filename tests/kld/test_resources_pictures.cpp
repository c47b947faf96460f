// Resource requests through the temporary file, and pictures onto forms.
#include "kld_fixture.h"
#include "pictures.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/widgets/streamed_picture.h"
#include "res_utilities.h"
#include "shared_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

using namespace kld;

namespace {

// The marker text keeps a file that can't be opened apart from one that is empty, which matters
// because a failed picture request leaves an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// RES_Main takes no arguments and reads its request from the shared state, so the text must be
// stored before the call. Problem reports are numbered from 0 in the course folder.
class ResourceRequests : public test::KldTest {
protected:
    void request(const QString &text)
    {
        state().ResourceRequest = text;
        RES_Main();
    }
    QString report(int n) const
    {
        return platform::courseFolder() + QStringLiteral("/Problem No %1.txt").arg(n);
    }
};

} // namespace

TEST_F(ResourceRequests, PicturesAreWrittenByteForByteAndRecordingsPlayed)
{
    // The prefix "Pic_" is cut off and the rest names the picture, here matching the resource
    // J_LOGON_1.
    request(QStringLiteral("Pic_J_Logon_1"));
    EXPECT_EQ(fileBytes(TempFile()), platform::loadResource(QStringLiteral("J_LOGON_1")));
    EXPECT_TRUE(soundTrace().isEmpty());

    // The file left by the picture request is removed first, so that its absence at the end shows
    // that playing recordings writes none.
    QFile::remove(TempFile());
    request(QStringLiteral("$EnterPassword"));
    request(QStringLiteral("PRESENT"));
    EXPECT_EQ(soundTrace(), (QStringList{"$ENTERPASSWORD", "PRESENT"}));
    EXPECT_FALSE(QFile::exists(TempFile()));
    EXPECT_TRUE(systemMessages.isEmpty());
}

TEST_F(ResourceRequests, AnUnknownPictureIsReportedAndLeavesAnEmptyFile)
{
    request(QStringLiteral("Pic_NoSuchPicture"));
    // This has to be an ASSERT, because first() must not be called on an empty list.
    ASSERT_EQ(systemMessages.size(), 1);
    EXPECT_TRUE(systemMessages.first().startsWith(QStringLiteral("326 NoSuchPicture at RES_Main on 3-17-22 ")));
    // The report keeps the request with its prefix, while the system message names only the
    // picture.
    EXPECT_EQ(fileBytes(report(0)), QByteArray("Pic_NoSuchPictureAt RES_Main error"));
    ASSERT_TRUE(QFile::exists(TempFile()));
    EXPECT_EQ(QFileInfo(TempFile()).size(), 0);

    request(QStringLiteral("Pic_NoSuchPicture"));
    EXPECT_TRUE(QFile::exists(report(1)));   // a second failure of the request takes the next number
}

TEST_F(ResourceRequests, PrefixesAreExactAndAnEmptyRequestOnlyMakesTheFolder)
{
    // With the folder gone, an empty request has to create it, yet must not leave a temporary file
    // in it.
    QDir(platform::tempFolder()).removeRecursively();
    request(QString());
    EXPECT_TRUE(QFileInfo(platform::tempFolder()).isDir());
    EXPECT_FALSE(QFile::exists(TempFile()));

    request(QStringLiteral("pic_J_Logon_1"));   // lower case: a recording to play, not a picture
    EXPECT_FALSE(QFile::exists(TempFile()));
    // A count of one also shows that the empty request before it reported nothing. The two spaces
    // after 326 in the message are where the picture's name would stand; it is empty because this
    // was not a picture request.
    EXPECT_EQ(systemMessages.size(), 1);
    EXPECT_TRUE(systemMessages.value(0).startsWith(QStringLiteral("326  at RES_Main")));
}

// A temporary folder that is a link (or lies in a linked SRC) is refused: the request reports it
// and nothing is written through the link, neither the temporary file nor a button's copy.
TEST_F(ResourceRequests, ALinkedTemporaryFolderIsRefusedAndNeverWrittenThrough)
{
    const QString elsewhere = course.path() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // The real folder has to go first, since a link can't be made under a name that is already
    // taken. After that the temporary folder's path leads to elsewhere.
    QDir(platform::tempFolder()).removeRecursively();
    ASSERT_TRUE(QFile::link(elsewhere, platform::tempFolder()));

    request(QStringLiteral("Pic_J_Logon_1"));
    EXPECT_FALSE(systemMessages.isEmpty());
    EXPECT_TRUE(systemMessages.value(0).startsWith(QStringLiteral("75 "))) << qPrintable(systemMessages.value(0));
    QWidget form;
    auto *button = new QLabel(&form);
    // The button's loader is a second way to write into the folder, so it is tried as well. It
    // reports through MessageText, not the system messages, and the control stays without a
    // picture.
    LoadPicToControl(button, QStringLiteral("BtnShutdown"));
    EXPECT_TRUE(state().MessageText.startsWith(QStringLiteral("Pic BtnShutdown "))) << qPrintable(state().MessageText);
    EXPECT_TRUE(button->pixmap().isNull());
    // Checked last, so that it covers both attempts.
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}

class Pictures : public test::KldTest {};

TEST_F(Pictures, FormBackgroundFollowsTheLearnerCodeAndRemovesTheTemporaryFile)
{
    QWidget logon;
    logon.setObjectName(QStringLiteral("Logon"));
    auto *formPic = new QLabel(&logon);
    formPic->setObjectName(QStringLiteral("FormPic"));

    QImage expected;
    // Learner code 0 takes the first picture and code 4 the second. The form and its label are
    // found by their object names, which is why both are set above.
    for (const auto &[code, picture] : {std::pair{0L, "J_LOGON_1"}, std::pair{4L, "J_LOGON_2"}}) {
        state().LearnerCode = code;
        LoadFormBackground(&logon);
        expected.loadFromData(platform::loadResource(QString::fromLatin1(picture)));
        // QImage's comparison also looks at the pixel format, so the expected image is converted
        // to the RGB32 format of the pixmap's image.
        EXPECT_EQ(formPic->pixmap().toImage(), expected.convertToFormat(QImage::Format_RGB32)) << picture;
        EXPECT_FALSE(QFile::exists(TempFile()));
    }
    // Loading the background also changes the state: a learner code of 0 is 1 afterwards. That is
    // why the code is set again before each load.
    state().LearnerCode = 0;
    LoadFormBackground(&logon);
    EXPECT_EQ(state().LearnerCode, 1);
}

// The form paints no background beneath a picture that covers its control and hides what lies
// beneath it; beneath a picture drawn at its own size the background shows where it does not reach.
TEST_F(Pictures, OnlyAPictureStretchedOverItsControlHidesTheFormBeneathIt)
{
    QWidget logon;
    logon.setObjectName(QStringLiteral("Logon"));
    auto *formPic = new QLabel(&logon);
    formPic->setObjectName(QStringLiteral("FormPic"));
    formPic->resize(1008, 680);

    // WA_OpaquePaintEvent promises Qt that the widget fills all its pixels, so Qt leaves out the
    // background beneath it. The promise holds only for a stretched picture without a frame;
    // otherwise the parts it leaves bare would show stale pixels.
    formPic->setScaledContents(true);
    LoadFormBackground(&logon);
    EXPECT_TRUE(platform::hasStreamedPicture(formPic)) << "decoded only as it is painted";
    EXPECT_TRUE(showsPicture(formPic, QStringLiteral("J_LOGON_1")));
    EXPECT_TRUE(formPic->testAttribute(Qt::WA_OpaquePaintEvent));

    // The same label is used again, so this load must take back the attribute that the first one
    // set, not merely leave it unset.
    formPic->setScaledContents(false);
    LoadFormBackground(&logon);
    EXPECT_FALSE(formPic->testAttribute(Qt::WA_OpaquePaintEvent));

    formPic->setScaledContents(true);
    formPic->setFrameStyle(QFrame::Box);   // the frame's inside is not covered
    LoadFormBackground(&logon);
    EXPECT_FALSE(formPic->testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST_F(Pictures, ButtonPicturesAreCopiedAndShown)
{
    QWidget form;
    auto *button = new QLabel(&form);
    button->hide();
    // The second round finds the button's copy already in place and must still succeed. The
    // temporary file is removed each time, so finding it at the end proves that this round made
    // it; unlike a form background, a button picture leaves it there.
    for (int round = 0; round < 2; ++round) {
        QFile::remove(TempFile());
        LoadPicToControl(button, QStringLiteral("BtnShutdown"));
        const QString copy = platform::tempFolder() + QStringLiteral("/BtnShutdown");
        EXPECT_EQ(fileBytes(copy), platform::loadResource(QStringLiteral("BTNSHUTDOWN")));
        EXPECT_FALSE(button->pixmap().isNull());
        // The form is never shown, so isVisible() would be false in any case. isVisibleTo asks
        // whether the button would appear with its form, which proves that loading undid the
        // hide().
        EXPECT_TRUE(button->isVisibleTo(&form));
        EXPECT_TRUE(QFile::exists(TempFile()));
    }
}

TEST_F(Pictures, AMissingButtonPictureGivesUpAndKeepsTheControl)
{
    QWidget form;
    auto *button = new QLabel(&form);
    // A QLabel drops its text when it is given a pixmap, so text that survives shows that the
    // control was not touched.
    button->setText(QStringLiteral("before"));
    LoadPicToControl(button, QStringLiteral("NoSuchButton"));
    EXPECT_EQ(button->text(), QStringLiteral("before"));
    EXPECT_EQ(state().MessageText, QStringLiteral("Pic NoSuchButton Invalid picture"));

    // The name becomes part of the copy's path, so one with "../" could lead out of the temporary
    // folder. No such file may appear in the program folder.
    LoadPicToControl(button, QStringLiteral("../escape"));
    EXPECT_FALSE(QFile::exists(platform::programFolder() + QStringLiteral("/escape")));
}

TEST_F(Pictures, ControlPictureGoesToTheControlTheKindNames)
{
    QWidget form;
    auto *check = new QLabel(&form);
    check->setObjectName(QStringLiteral("Check(1)"));
    check->hide();
    auto *icon = new QLabel(&form);
    icon->setObjectName(QStringLiteral("IconImage"));
    icon->hide();

    // The last argument chooses the control, not the picture: "Checkmark_Conversation" fills
    // Check(1) and leaves it hidden, while the unlisted "Anything" falls to IconImage and shows
    // it.
    LoadControlPicture(&form, QStringLiteral("ThumbsUp"), QStringLiteral("Checkmark_Conversation"));
    EXPECT_FALSE(check->pixmap().isNull());
    EXPECT_FALSE(check->isVisibleTo(&form));
    LoadControlPicture(&form, QStringLiteral("ThumbsUp"), QStringLiteral("Anything"));
    EXPECT_FALSE(icon->pixmap().isNull());
    EXPECT_TRUE(icon->isVisibleTo(&form));
    EXPECT_TRUE(QFile::exists(TempFile()));
}

// The picture buttons speak to learners of both languages: each shows a symbol, a word both
// languages share, or comes as a pair, one for each language (NAME and NAME_S).
TEST(ButtonPictures, NeedNoLanguageOrComeInBothLanguages)
{
    QFile list(QStringLiteral(KLD_PICTURE_LIST));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
    QMap<QString, QString> buttons;   // name -> text
    // Fields are split at "|", with the kind first, the name second and the text fifth. Shorter
    // lines and other kinds are passed over.
    for (const QString &line : QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('|'));
        if (fields.size() >= 5 && fields[0].trimmed() == QLatin1String("button"))
            buttons.insert(fields[1].trimmed(), fields[4].trimmed());
    }
    // Without these two checks, a list that was empty or read wrongly would give an empty map, and
    // the loop below would pass without testing anything.
    ASSERT_TRUE(buttons.contains(QStringLiteral("BTNUSERS")));
    ASSERT_TRUE(buttons.contains(QStringLiteral("BTNSHUTDOWN")));

    const QStringList shared = {QStringLiteral("OK"), QStringLiteral("No")};
    for (auto button = buttons.cbegin(); button != buttons.cend(); ++button) {
        const QString &name = button.key();
        const QString &text = button.value();
        // A text counts as a symbol when it has no letter belonging to a particular script.
        // Testing isLetter() alone would reject ℹ; an empty text passes as a symbol too.
        const bool symbol = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
            return c.isLetter() && c.script() != QChar::Script_Common;   // ℹ is a letter of no script
        });
        // The pair is looked up from both sides: NAME_S needs NAME, and NAME needs NAME_S. A
        // worded button that lacks its partner therefore fails whichever half is present.
        const bool paired = name.endsWith(QLatin1String("_S")) ? buttons.contains(name.chopped(2))
                                                                : buttons.contains(name + QStringLiteral("_S"));
        EXPECT_TRUE(symbol || shared.contains(text) || paired) << qPrintable(name) << " shows \"" << qPrintable(text) << "\"";
    }
}
