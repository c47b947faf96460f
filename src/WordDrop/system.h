#pragma once
// System: the word-drop game's sound, pointer and screen services. The game form and the idle
// monitor each hold one while they are loaded.
//
// Prompts, cues and pauses are the game's own recordings (its resource bundle KLDWD.rcc); the words
// are said by the word player KLDWDF, which the game starts and waits for.
#include <QString>

#include <array>

namespace kld::worddrop {

class System {
public:
    // The order ErrrorsSet fills: ten numbers.
    using Order = std::array<int, 10>;

    // Fills order by the number in errors (1 to 10; 6 to 10 repeat 1 to 5); any other number leaves it
    // as it was. A number of 10 or more becomes 1 in errors, after it has chosen the order.
    void ErrrorsSet(int &errors, Order &order) const;

    // Plays the recording W (blanks around it removed) to its end; an empty name plays nothing. A
    // recording the game does not hold is silent and goes to the developers' log; any other failure
    // says "Error at Playwave: " and the name.
    void PlayWave(const QString &W, long Async = 0);
    // Lists a missing recording once in the developers' log ("WD_WAV Missing.txt" on the desktop),
    // saying "<name> was added to the list." when it was added.
    void CreateMissingWavList(const QString &W);
    // Puts the mouse pointer on that screen pixel.
    void SetMousePointerPosition(long xPos, long YPos);
    // The offsets (twips) that centre a window of that size on the screen; keeps the screen's width.
    void SetSizeMsgbox(int &left, int &top, int width, int height);
    // Has the word player say the recording Wav and returns when it has ended (bounded); no handler
    // of the game runs meanwhile. A player that cannot be started says nothing.
    void PlayWaveForeign(const QString &Wav, long Async = 0);
    bool SoundCardAvailable() const;
    long ScreenHeight() const;
    long ScreenWidth() const;
    // There is no Windows folder here: always empty, as when the call fails.
    QString WindowsFolder() const;

    int screenWidthTwips() const { return m_screenWidthTwips; }

private:
    int m_screenWidthTwips = 0;
};

} // namespace kld::worddrop
