/*
 * Turns one request text into one recording name and plays it: serve parses the text,
 * complimentNumber picks a number from the kind and sometimes the clock, and complimentName adds
 * the language ending. The clock is a replaceable function held in a static, so the choice by
 * second can be fixed from outside. askedNames composes its list through the same complimentName,
 * so both follow one pattern.
 */
#include "compliments.h"

#include "compliments_resources.h"
#include "shared/players/player_frame.h"

#include <QDateTime>
#include <QLocale>

namespace kld::compliments {

namespace {

constexpr int kLastSentenceKind = 5;
constexpr int kLastSentenceCompliment = 19;
constexpr int kOwnComplimentKind = 10;
constexpr int kComplimentCount = 20;

Clock &clock()
{
    static Clock current;
    return current;
}

int currentSecond()
{
    if (clock())
        return clock()();
    return QTime::currentTime().second();
}

// Digits only, with blanks around them.
std::optional<int> numberOf(const QString &text)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    return digits.toInt();
}

// The developers' log dates each entry.
QString logLinePrefix()
{
    return QStringLiteral("Module KLD_Res ")
           + QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat)
           + QLatin1Char(' ');
}

} // namespace

std::optional<ComplimentRequest> parseRequest(const QString &request)
{
    const QString trimmed = request.trimmed();
    // Three characters is the shortest form, "1,5"; four leave room for "1,10" or "1, 2".
    if (trimmed.size() < 3 || trimmed.size() > 4)
        return std::nullopt;
    const qsizetype comma = trimmed.indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    const std::optional<int> code = numberOf(trimmed.left(comma));
    // A second comma lands in this part and fails the digit test, so "1,,2" gives nothing.
    const std::optional<int> kind = numberOf(trimmed.mid(comma + 1));
    if (!code || !kind || *code < 1 || *code > 4)
        return std::nullopt;
    return ComplimentRequest{*code, *kind};
}

int complimentNumber(int kind, int second)
{
    if (kind == kOwnComplimentKind)
        return kOwnComplimentKind;
    // Tested before the range below, which would otherwise return 5 for this kind.
    if (kind == kLastSentenceKind)
        return kLastSentenceCompliment;
    // Kinds 9 and 11 upwards are left for the clock.
    if (kind < 9)
        return kind;
    // Second 2 would come out as (2 + 1) / 3 = 1 below, so the first three seconds are settled
    // here.
    if (second <= 2)
        return 0;
    // second / 3 to the nearest whole number (never a half: thirds only); 20 wraps to 0.
    const int number = (second + 1) / 3;
    // Second 58 gives 59 / 3 = 19, the highest number; second 59 gives 60 / 3 = 20, which has no
    // recording and becomes 0.
    return number == kComplimentCount ? 0 : number;
}

QString complimentName(int learnerCode, int number)
{
    QString name = QStringLiteral("Comp_") + QString::number(number);
    if (learnerCode > 2)
        name += QStringLiteral("_S");
    return name;
}

namespace res {

QStringList askedNames()
{
    QStringList names;
    // Codes 2 and 4 would repeat the names of 1 and 3, so these two cover all 40.
    for (const int learnerCode : {1, 3}) {
        for (int number = 0; number < kComplimentCount; ++number)
            names << complimentName(learnerCode, number);
    }
    return names;
}

} // namespace res

void setClock(Clock clock_)
{
    clock() = std::move(clock_);
}

void serve(const QString &request)
{
    players::PlayerWindow window(QString::fromLatin1(players::kComplimentsCaption));
    const std::optional<ComplimentRequest> compliment = parseRequest(request);
    if (!compliment)
        return;
    const QString name =
        complimentName(compliment->learnerCode, complimentNumber(compliment->kind, currentSecond()));
    players::PlayerSystem system({players::MissingRecording::Log, QStringLiteral("KLD_Res.txt"),
                                  logLinePrefix});
    system.PlayWave(name);
    window.rename(QStringLiteral("Done"));
}

} // namespace kld::compliments
