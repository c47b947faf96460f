// Named resources: canonical names, keys, lookup without regard to case, bytes as stored, error 326.
#include "test_content_support.h"

#include "platform/resources.h"
#include "platform/runtime_error.h"

#include <QColor>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace kld::platform;
using namespace kld::test;

namespace {

// Gives a test the sample bundle before it runs. The lookups below are free functions working on
// whichever bundle was selected last, so a test that leaves another selection behind cannot
// disturb the next one here.
class Resources : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so an unusable bundle is reported
    // once, with its path, and not as a string of failed lookups.
    void SetUp() override { ASSERT_TRUE(useResourceBundle(kSampleBundle)) << qPrintable(kSampleBundle); }
};

// Ten UTF-16 units, where the precomposed spelling has nine. Both look the same on screen, which
// is why lookups must normalise before they compare.
const QString kDecomposedPreterito = QStringLiteral("prete\u0301rito"); // e + combining acute

} // namespace

TEST(ResourceNames, CanonicalFormIsUpperCaseAfterNfc)
{
    EXPECT_EQ(canonicalResourceName(QStringLiteral("pretérito")), QStringLiteral("PRETÉRITO"));
    EXPECT_EQ(canonicalResourceName(kDecomposedPreterito), QStringLiteral("PRETÉRITO"));
    // Pins the composed form by its length, whichever way an editor saved the accented literals of
    // the two lines above.
    EXPECT_EQ(canonicalResourceName(kDecomposedPreterito).size(), 9); // É precomposed
    EXPECT_EQ(canonicalResourceName(QStringLiteral("$enterpassword")), QStringLiteral("$ENTERPASSWORD"));
    EXPECT_EQ(canonicalResourceName(QStringLiteral("'12'")), QStringLiteral("'12'"));
    EXPECT_EQ(canonicalResourceName(QStringLiteral("¿dónde?")), QStringLiteral("¿DÓNDE?"));
    EXPECT_EQ(canonicalResourceName(QStringLiteral("ñ_s")), QStringLiteral("Ñ_S"));
}

TEST(ResourceNames, KeysAreSafePathsAndDecodeToTheCanonicalName)
{
    // Case is folded before escaping, and each escaped character becomes % and its code in
    // hexadecimal: $ is 0x24, the apostrophe in the next check 0x27.
    EXPECT_EQ(resourceKey(QStringLiteral("$EnterPassword")), QStringLiteral("%24ENTERPASSWORD"));
    EXPECT_EQ(resourceKey(QStringLiteral("'12'")), QStringLiteral("%2712%27"));
    EXPECT_EQ(resourceKey(QStringLiteral("pretérito")), resourceKey(kDecomposedPreterito));
    // Neither a slash nor a dot is in the set, so a key can't add a directory level or climb to
    // the parent. The + also refuses an empty key.
    const QRegularExpression safe(QStringLiteral("^[A-Z0-9_%-]+$"));
    // The hard cases: a path separator, the parent directory, the escape character itself, letters
    // outside ASCII, and an emoji that takes two UTF-16 units.
    const QStringList names = {QStringLiteral("$EnterPassword_S"), QStringLiteral("'1000000'"),
                               QStringLiteral("¿Dónde?"), QStringLiteral("a/b"), QStringLiteral(".."),
                               QStringLiteral("50%"), QStringLiteral("Ñ_S"), QStringLiteral("🏠")};
    for (const QString &name : names) {
        const QString key = resourceKey(name);
        EXPECT_TRUE(safe.match(key).hasMatch()) << qPrintable(key);
        // Decoding restores the canonical name and not the spelling passed in: $EnterPassword_S
        // comes back as $ENTERPASSWORD_S.
        EXPECT_EQ(decodeResourceKey(key), canonicalResourceName(name)) << qPrintable(name);
    }
}

TEST_F(Resources, NamesAreFoundWithoutRegardToCase)
{
    EXPECT_TRUE(hasResource(QStringLiteral("$enterpassword")));
    EXPECT_TRUE(hasResource(QStringLiteral("$ENTERPASSWORD")));
    EXPECT_TRUE(hasResource(QStringLiteral("$EnterPassword_s")));
    EXPECT_TRUE(hasResource(QStringLiteral("pretérito")));
    EXPECT_TRUE(hasResource(kDecomposedPreterito));
    EXPECT_TRUE(hasResource(QStringLiteral("PRETÉRITO")));
    EXPECT_TRUE(hasResource(QStringLiteral("'12'")));
    EXPECT_TRUE(hasResource(QStringLiteral("¿dónde?")));
    EXPECT_TRUE(hasResource(QStringLiteral("house_pic")));
    EXPECT_TRUE(hasResource(QStringLiteral("BtnOk")));

    EXPECT_FALSE(hasResource(QStringLiteral("12")));        // the quotes are part of the name
    EXPECT_FALSE(hasResource(QStringLiteral("PRETERITO"))); // so is the accent
    EXPECT_FALSE(hasResource(QStringLiteral("ENTERPASSWORD")));
    // A null name is merely not found here, whereas loadResource raises an error for it.
    EXPECT_FALSE(hasResource(QString()));
    EXPECT_FALSE(hasResource(QStringLiteral("res")));
}

TEST_F(Resources, BytesComeBackExactlyAsStored)
{
    const auto items = sampleManifest();
    // Without this count an empty manifest would let the loop pass having compared nothing.
    ASSERT_EQ(items.size(), 13);
    for (const auto &[name, file] : items) {
        const QByteArray stored = fileBytes(file);
        // Two empty arrays would compare equal, so the file on disk must have content before the
        // comparison means anything.
        ASSERT_FALSE(stored.isEmpty()) << qPrintable(file);
        EXPECT_EQ(loadResource(name), stored) << qPrintable(name);
        EXPECT_EQ(loadResource(name.toLower()), stored) << qPrintable(name);
    }
}

TEST_F(Resources, MissingNameRaisesError326)
{
    // Written out as try and catch because the error's number and text are examined. FAIL returns
    // from the test, so it does not end up in the handler.
    try {
        loadResource(QStringLiteral("NoSuchRecording"));
        FAIL() << "no error raised";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), 326);
        EXPECT_EQ(e.number(), err::ResourceNotFound);
        // The description quotes the name as the caller spelt it, not its upper-case form.
        EXPECT_TRUE(e.description().contains(QStringLiteral("NoSuchRecording")));
    }
    EXPECT_THROW(loadResource(QString()), RuntimeError);
}

TEST_F(Resources, NamesListEveryResourceInCanonicalForm)
{
    QStringList expected;
    for (const auto &item : sampleManifest())
        expected << canonicalResourceName(item.first);
    // The comparison is by position, so resourceNames must return this same order, and a name
    // listed twice would fail it too.
    expected.sort();
    EXPECT_EQ(resourceNames(), expected);
    // These two are spelt out because the expected list comes from canonicalResourceName itself; a
    // mistake there could appear on both sides and go unnoticed.
    EXPECT_TRUE(resourceNames().contains(QStringLiteral("$ENTERPASSWORD")));
    EXPECT_TRUE(resourceNames().contains(QStringLiteral("PRETÉRITO")));
}

TEST_F(Resources, RecordingsAre16BitMonoPcmWaves)
{
    const QStringList recordings = {
        QStringLiteral("$EnterPassword"), QStringLiteral("$EnterPassword_S"), QStringLiteral("HELLO"),
        QStringLiteral("PRETÉRITO"), QStringLiteral("'12'"), QStringLiteral("¿DÓNDE?"),
        QStringLiteral("$10MS"), QStringLiteral("$75MS"), QStringLiteral("ONE_SECOND"),
        QStringLiteral("DING")};
    for (const QString &name : recordings) {
        const QByteArray bytes = loadResource(name);
        const WaveInfo wave = readWave(bytes);
        ASSERT_TRUE(wave.valid) << qPrintable(name);
        EXPECT_EQ(wave.format, 1) << qPrintable(name);
        EXPECT_EQ(wave.channels, 1) << qPrintable(name);
        EXPECT_EQ(wave.bitsPerSample, 16) << qPrintable(name);
        EXPECT_EQ(wave.sampleRate, 22050) << qPrintable(name);
        // The header's sizes are right: the data chunk ends the file (espeak-ng -w, not --stdout).
        EXPECT_EQ(le32(bytes, 4), quint32(bytes.size() - 8)) << qPrintable(name);
        EXPECT_GT(wave.samples.size(), 0) << qPrintable(name);
    }
    // Sizes are in bytes, two for each 16-bit mono sample: one second at 22050 Hz is 44100 bytes.
    EXPECT_EQ(readWave(loadResource(QStringLiteral("ONE_SECOND"))).samples.size(), 22050 * 2);
    // 75 ms at 22050 Hz is 1653.75 samples, cut to 1653, or 3306 bytes.
    EXPECT_EQ(readWave(loadResource(QStringLiteral("$75MS"))).samples.size(), 1653 * 2);
    // 2646 / 22050 is 0.12 s, the 120 ms that the sound tests count on.
    EXPECT_EQ(readWave(loadResource(QStringLiteral("DING"))).samples.size(), 2646 * 2);
    // Speech is more than a second of sound for a sentence, and not silence.
    const QByteArray prompt = readWave(loadResource(QStringLiteral("$EnterPassword"))).samples;
    EXPECT_GT(prompt.size(), 22050 * 2);
    EXPECT_NE(prompt.count(char(0)), prompt.size());
}

TEST_F(Resources, PicturesHaveTheirSizeFormatAndDrawing)
{
    const QByteArray background = loadResource(QStringLiteral("J_Sample"));
    EXPECT_TRUE(background.startsWith("\xFF\xD8\xFF")); // JPEG
    const QImage backgroundImage = QImage::fromData(background);
    EXPECT_EQ(backgroundImage.size(), QSize(320, 240));
    // Lighter at the top than at the bottom, in the list's blue.
    const QColor top = backgroundImage.pixelColor(5, 5);
    // As far from the bottom edge as the other sample is from the top: 239 - 5 = 234.
    const QColor bottom = backgroundImage.pixelColor(5, 234);
    EXPECT_GT(top.lightness(), bottom.lightness());
    EXPECT_GT(bottom.blue(), bottom.red());

    const QByteArray button = loadResource(QStringLiteral("BtnOK"));
    EXPECT_TRUE(button.startsWith("BM")); // BMP
    EXPECT_EQ(QImage::fromData(button).size(), QSize(96, 32));

    const QByteArray word = loadResource(QStringLiteral("House_Pic"));
    // The hexadecimal escape ends at P, which is not a hexadecimal digit, so the first byte is
    // 0x89 alone.
    EXPECT_TRUE(word.startsWith("\x89PNG")); // PNG
    const QImage wordImage = QImage::fromData(word);
    // Fatal, since the loops below read fixed coordinates up to column 199 and row 194.
    ASSERT_EQ(wordImage.size(), QSize(200, 200));
    // The emoji is drawn in colour in the upper part; the word below it is dark.
    int coloured = 0;
    // These rows hold 130 x 200 = 26000 pixels, of which about 4 percent must be strongly
    // coloured. The saturation limit leaves out white and grey, the value limit near-black.
    for (int y = 0; y < 130; ++y) {
        for (int x = 0; x < 200; ++x) {
            const QColor c = wordImage.pixelColor(x, y);
            if (c.hsvSaturation() > 120 && c.value() > 100)
                ++coloured;
        }
    }
    EXPECT_GT(coloured, 1000);
    int dark = 0;
    // 55 rows of 200 make 11000 pixels, about 3 percent of which must be dark. Rows 130 to 139
    // belong to neither count.
    for (int y = 140; y < 195; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (wordImage.pixelColor(x, y).value() < 100)
                ++dark;
        }
    }
    EXPECT_GT(dark, 300);
}

TEST(ResourceBundle, WithoutABundleEveryNameIsMissing)
{
    // A failed selection also drops the bundle selected before: the path is empty afterwards and
    // lookups find nothing.
    EXPECT_FALSE(useResourceBundle(QStringLiteral("/nonexistent/bundle.rcc")));
    EXPECT_TRUE(resourceBundlePath().isEmpty());
    EXPECT_FALSE(hasResource(QStringLiteral("HELLO")));
    EXPECT_THROW(loadResource(QStringLiteral("HELLO")), RuntimeError);
    EXPECT_TRUE(resourceNames().isEmpty());
    ASSERT_TRUE(useResourceBundle(kSampleBundle));
    EXPECT_TRUE(hasResource(QStringLiteral("HELLO")));
    EXPECT_EQ(resourceBundlePath(), kSampleBundle);
}

TEST(ResourceBundle, TheBundleLiesBesideTheProgramUnderItsName)
{
    // Order counts: the full program name with .rcc added comes first, then the name with its
    // suffix replaced.
    EXPECT_EQ(resourceBundleCandidates(QStringLiteral("/c/SRC/KLD.lge")),
              (QStringList{QStringLiteral("/c/SRC/KLD.lge.rcc"), QStringLiteral("/c/SRC/KLD.rcc")}));
    // Without a suffix both forms would be the same path, so it is listed once.
    EXPECT_EQ(resourceBundleCandidates(QStringLiteral("/c/SRC/KLDCompRES")),
              QStringList{QStringLiteral("/c/SRC/KLDCompRES.rcc")});
    EXPECT_TRUE(resourceBundleCandidates(QString()).isEmpty());
}

TEST(ResourceBundle, TheDefaultBundleLiesBesideTheRunningProgram)
{
    const QByteArray saved = qgetenv(kResourceBundleVariable);
    // qgetenv gives an empty array both for an unset variable and for an empty one, so this flag
    // is needed to restore the right state.
    const bool had = qEnvironmentVariableIsSet(kResourceBundleVariable);
    qunsetenv(kResourceBundleVariable);
    EXPECT_TRUE(defaultResourceBundlePath().endsWith(QStringLiteral("/platform_content_tests.rcc")))
        << qPrintable(defaultResourceBundlePath());
    // The variable overrides the path derived from the program and is returned unchanged.
    qputenv(kResourceBundleVariable, "/some/where.rcc");
    EXPECT_EQ(defaultResourceBundlePath(), QStringLiteral("/some/where.rcc"));
    // The checks above are non-fatal, so this restoring is reached even when one of them fails.
    if (had)
        qputenv(kResourceBundleVariable, saved);
    else
        qunsetenv(kResourceBundleVariable);
}
