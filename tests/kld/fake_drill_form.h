#pragma once
// A stand-in for the drill form: it keeps the captions and visibility that the verb-drill content
// writes, and the learner code and level it reads.
#include "rez.h"

#include <QMap>

#include <array>

namespace kld::test {

class FakeDrillForm : public DrillContentForm {
public:
    QString caption(Label label) const override { return captions.value(label); }
    void setCaption(Label label, const QString &text) override { captions[label] = text; }
    void setVisible(Label label, bool visible) override { visibility[label] = visible; }
    void setInfinitiveCaption(int index, const QString &text) override { infinitive.at(index) = text; }
    void setInfinitiveVisible(int index, bool visible) override { infinitiveVisible.at(index) = visible; }
    int learnerCode() const override { return code; }
    int drillLevel() const override { return level; }
    void letEventsRun() override {}

    void setTense(int tense) { captions[Label::CurrentTense] = QString::number(tense); }
    void setPhase(int phase) { captions[Label::Phase] = QString::number(phase); }

    int code = 1;
    int level = 1;
    QMap<Label, QString> captions{{Label::Phase, QStringLiteral("1")},
                                  {Label::CurrentTense, QStringLiteral("0")},
                                  {Label::LabTense, QStringLiteral("LabTense")}};
    QMap<Label, bool> visibility;
    std::array<QString, 8> infinitive;
    std::array<bool, 8> infinitiveVisible{};
};

} // namespace kld::test
