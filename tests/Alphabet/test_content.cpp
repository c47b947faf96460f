// KLDA's content as shipped: for each learner code, every letter's lookup shows its picture, and
// everything it asks KLDAF for is among KLDAF's recordings; the table's pictures are KLDA's own;
// the charts, buttons and pointers are drawn as the form expects them.
#include "alphabet_fixture.h"

#include "alphabet_form.h"
#include "alphabet_layout.h"
#include "alphabet_state.h"
#include "klda_resources.h"
#include "kldaf_resources.h"
#include "platform/resources.h"
#include "shared/data/data_access.h"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

using namespace kld;
using alphabet::Alphabet;

namespace {

using AlphabetContent = test::AlphabetTest;

// A request as KLDAF plays it: without its hyphens.
QString played(const QString &request)
{
    return QString(request).remove(u'-');
}

TEST_F(AlphabetContent, EveryLetterOfEveryCodeShowsItsPictureAndIsHeldByKldaf)
{
    QStringList asked;
    for (long code = 1; code <= 4; ++code) {
        Alphabet *form = start(code, QStringLiteral("Learner %1").arg(code));
        ASSERT_NE(form, nullptr);
        const bool english = alphabet::state().flags.EnglishStudied;
        for (const QString &letter : english ? kldaf::res::englishLetters() : kldaf::res::spanishLetters()) {
            requests.clear();
            form->Pic->clear();
            form->LabLtr->setText(letter);
            form->ShowLetter(QStringLiteral("All"));
            EXPECT_FALSE(form->Pic->pixmap().isNull()) << code << " " << letter.toStdString();
            EXPECT_EQ(requests.size(), alphabet::state().flags.ShowTranslations ? 3 : 2)
                << code << " " << letter.toStdString();
            EXPECT_EQ(requests.value(0), kldaf::res::letterRecording(letter, english));
            asked += requests;
        }
        test::unloadAll();
    }
    EXPECT_TRUE(systemBoxes.isEmpty()) << systemBoxes.value(0).text.toStdString();
    EXPECT_TRUE(boxes.isEmpty());

    ASSERT_TRUE(platform::useResourceBundle(test::kAlphabetPlayerBundle));
    for (const QString &request : asked)
        EXPECT_TRUE(platform::hasResource(played(request))) << request.toStdString();
}

// Each picture named in the table ends in "_PIC" and is among KLDA's own, and every translation is
// one word: it is shown, and also asked for as a recording.
TEST_F(AlphabetContent, TheTablesPicturesAreKldasAndItsTranslationsOneWord)
{
    data::Recordset rs;
    data::GetRS(QStringLiteral("SELECT * FROM Alphabet WHERE SyntacticCategory = 'char'"), rs);
    ASSERT_EQ(rs.RecordCount(), 29);
    for (; !rs.Eof(); rs.MoveNext()) {
        for (const char *column : {"EnglishPic", "OtherFilePic"}) {
            const QString picture = rs.value(QString::fromLatin1(column)).toString();
            EXPECT_TRUE(picture.endsWith(QLatin1String("_PIC"))) << picture.toStdString();
            ASSERT_TRUE(platform::hasResource(picture)) << picture.toStdString();
            EXPECT_FALSE(QImage::fromData(platform::loadResource(picture)).isNull()) << picture.toStdString();
        }
        const QString translation = rs.value(QStringLiteral("EnglishTranslation")).toString();
        EXPECT_FALSE(translation.contains(u' ')) << translation.toStdString();
    }
}

TEST_F(AlphabetContent, ChartsButtonsAndPointersAreDrawnForTheirPlaces)
{
    namespace lay = alphabet::layout;
    for (const char *chart : {klda::res::EnglishChart, klda::res::SpanishChart}) {
        const QImage image = QImage::fromData(platform::loadResource(QString::fromLatin1(chart)));
        EXPECT_EQ(image.size(), QSize(lay::kFormWidth, lay::kFormHeight)) << chart;
        // The band under the learner's white name is dark; the middle behind the word and picture light.
        EXPECT_LT(qGray(image.pixel(300, lay::kTopBand / 2)), 110) << chart;
        EXPECT_GT(qGray(image.pixel(int(lay::kRingCentreX), int(lay::kRingCentreY))), 200) << chart;
    }
    for (const char *picture : {klda::res::ButtonPause, klda::res::ButtonNext, klda::res::ButtonClose,
                                klda::res::ButtonHelp, klda::res::PenPointer, klda::res::HappyFacePointer}) {
        const QImage image = QImage::fromData(platform::loadResource(QString::fromLatin1(picture)));
        ASSERT_FALSE(image.isNull()) << picture;
        EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, 0)), 0) << picture << ": a clear ground";
        EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255) << picture;
    }
}

} // namespace
