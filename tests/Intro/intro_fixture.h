#pragma once
// A course folder for the introduction's tests: the program's own resources, recordings played at
// once into a private file (SDL's disk driver with no delay) and traced, and a stand-in for the main
// program in SRC/KLD.lge that reports the arguments it was started with.
#include "support/course_fixture.h"
#include "support/scoped_env.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace kld::test {

inline constexpr int kBoundMs = 20000; // only a hung program takes this long

QString introBundle();
QString introProgram();

// The lines of a sound trace; empty when there is none.
QStringList traceLines(const QString &path);

class IntroTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts the stand-in main program at SRC/KLD.lge.
    void installMainStandIn();
    // The stand-in's report once it has run (waits for it up to the bound); empty when it never ran.
    QJsonObject mainStandInReport(int boundMs = kBoundMs) const;

    QStringList trace() const { return traceLines(m_tracePath); }
    void clearTrace() const;

    CourseFolder course;

private:
    QString m_tracePath;
    QString m_reportPath;
    std::unique_ptr<ScopedEnv> m_traceEnv, m_driverEnv, m_delayEnv, m_audioFileEnv, m_reportEnv;
};

} // namespace kld::test
