// The program's message box: the course's box with the alphabet program's differences, shown for
// the reports of the form's connection.
#include "alphabet_fixture.h"

#include "alphabet_form.h"
#include "letter_label.h"
#include "alphabet_main.h"
#include "alphabet_state.h"
#include "platform/paths.h"

#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

using namespace kld;
using alphabet::Alphabet;

namespace {

using AlphabetBox = test::AlphabetTest;

// The lookup's connection fails: the report in the box (one OK, no picture, the caption of the
// learner's language), and the letter before stays.
TEST_F(AlphabetBox, AFailedLookupIsReportedInTheProgramsBox)
{
    for (const long code : {1L, 3L}) {
        boxes.clear();
        Alphabet *form = start(code, QStringLiteral("Learner %1").arg(code));
        ASSERT_NE(form, nullptr);
        form->LabLtr->setText(QStringLiteral("A"));
        form->ShowLetter(QStringLiteral("All"));
        const QString word = form->LabMain->text();
        const QString data = platform::dataFilePath();
        ASSERT_TRUE(QFile::rename(data, data + QStringLiteral(".away")));
        form->LabLtr->setText(QStringLiteral("B"));
        form->ShowLetter(QStringLiteral("All"));
        ASSERT_TRUE(QFile::rename(data + QStringLiteral(".away"), data));

        ASSERT_EQ(boxes.size(), 1) << code;
        EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Error # "))) << boxes[0].text.toStdString();
        EXPECT_NE(boxes[0].text.indexOf(QStringLiteral("  ")), -1) << "two blanks before the description";
        EXPECT_TRUE(boxes[0].text.endsWith(QStringLiteral(" Procedure: GetConn")));
        EXPECT_TRUE(boxes[0].singleButton);
        EXPECT_FALSE(boxes[0].hasPicture);
        EXPECT_EQ(boxes[0].caption, code == 3 ? QStringLiteral("El Método Quorvin") : QStringLiteral("The Quorvin Method"));
        EXPECT_EQ(boxes[0].cancelWord, code == 3 ? QStringLiteral("Cancela") : QStringLiteral("Cancel"));
        EXPECT_EQ(form->LabMain->text(), word);
        EXPECT_FALSE(alphabet::state().MessageAnswer);
        test::unloadAll();
    }
    EXPECT_TRUE(systemBoxes.isEmpty());
}

} // namespace
