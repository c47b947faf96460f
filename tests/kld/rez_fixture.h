#pragma once
// A drill form stand-in over a data file built from the shipped content, with the program-wide
// tables, the person order and the message hook reset for every test.
#include "fake_drill_form.h"
#include "shared/lessons/person_order.h"
#include "program_messages.h"
#include "rez.h"
#include "support/data_fixture.h"

#include <vector>

namespace kld::test {

class RezTest : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        person_order::shared() = {};
        rez::tables() = {};
        previousHandler = program_messages::setHandler(
            [this](const QString &text, bool wait) { messages.push_back({text, wait}); });
    }
    void TearDown() override
    {
        program_messages::setHandler(previousHandler);
        person_order::setClock({});
        DataFileTest::TearDown();
    }

    // Loads the set of a level as the drill flow does at the start of a set.
    void load(int level, int tense, int code = 1, int phase = 1)
    {
        form.level = level;
        form.code = code;
        form.setTense(tense);
        form.setPhase(phase);
        rez.Populate_KLD_Set();
    }

    // The pair that Populate_KLD_Record puts on the form for a sentence number.
    std::pair<QString, QString> record(int &index)
    {
        rez.Populate_KLD_Record(index);
        return {form.caption(DrillContentForm::Label::T5), form.caption(DrillContentForm::Label::T1)};
    }

    static void clockAt(int second)
    {
        person_order::setClock([second] { return second; });
    }

    FakeDrillForm form;
    REZ rez{form};
    std::vector<std::pair<QString, bool>> messages;

private:
    program_messages::Handler previousHandler;
};

} // namespace kld::test
