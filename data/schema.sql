-- The course's data file: every table and column the programs read or write, with its default.
-- Defaults are what a fresh learner starts with and what the settings columns (no program writes
-- them) hold. Yes/No columns store True as -1. Name columns compare without regard to case.

CREATE TABLE Users (
    UserID                  INTEGER PRIMARY KEY,
    FullName                TEXT    DEFAULT '' COLLATE UNICODE_NOCASE,
    UserName                TEXT    DEFAULT '' COLLATE UNICODE_NOCASE,
    Password                TEXT    DEFAULT '',          -- a salted hash, never the password
    IsAdmin                 INTEGER DEFAULT 0,
    IsOwner                 INTEGER DEFAULT 0,
    LearningLanguage        INTEGER DEFAULT 1,
    -- settings
    AllowCompliments        INTEGER DEFAULT -1,
    AutoShutDown            INTEGER DEFAULT 0,
    IdleMinutes             INTEGER DEFAULT 10,
    AutoRepetitions         INTEGER DEFAULT 2,
    PictureColor            INTEGER DEFAULT 0,
    SkipRewards             INTEGER DEFAULT 0,
    ShowTenses              INTEGER DEFAULT 1,
    REZMaxScorePossible     INTEGER DEFAULT 400,
    -- verb drill progress
    REZStartLevel           INTEGER DEFAULT 1,
    REZLastLevelFinished    INTEGER DEFAULT 0,
    REZScore                INTEGER DEFAULT 0,
    MaxTenseAllowed         INTEGER DEFAULT 16,
    MaxTenseDone            INTEGER DEFAULT 0,
    NextTense               INTEGER DEFAULT 1,
    NextSetNumber           INTEGER DEFAULT 1,
    GrammarFinished         INTEGER DEFAULT 0,
    DateFinished            TEXT    DEFAULT 'Not Completed',
    CourseCompleted         INTEGER DEFAULT 0,
    -- conversation course and word-drop game progress
    ConvStartLevel          INTEGER DEFAULT 1,
    ConvLastLevelFinished   INTEGER DEFAULT 0,
    WordDropStartLevel      INTEGER DEFAULT 1,
    WordDropLevelFinished   INTEGER DEFAULT 0,
    WordDropHelpShown       INTEGER DEFAULT 0,
    MaxWordDropLevel        INTEGER DEFAULT 1,
    StartLevel              INTEGER DEFAULT 1,
    LastLevelFinished       INTEGER DEFAULT 0,
    LetterDropLevelFinished INTEGER DEFAULT 0,
    Score                   INTEGER DEFAULT 0,
    -- profile
    LastLogonDate           TEXT    DEFAULT CURRENT_TIMESTAMP,
    Gender                  TEXT    DEFAULT 'F',
    Age                     INTEGER DEFAULT 0
);

-- One row: the user handed over from one program to the next.
CREATE TABLE UsysPreferencesLocal (
    LastUserName            TEXT    DEFAULT '' COLLATE UNICODE_NOCASE,
    UserID                  INTEGER DEFAULT 0,
    UserName                TEXT    DEFAULT '' COLLATE UNICODE_NOCASE,
    GrammarFinished         INTEGER DEFAULT 0,
    MaxLevelNoAllowed       INTEGER DEFAULT 80,
    MaxVocLevelNoAllowed    INTEGER DEFAULT 99,
    MaxTenseAllowed         INTEGER DEFAULT 16
);

CREATE TABLE Tenses (
    SortOrder               INTEGER DEFAULT 0,
    Tense                   TEXT    DEFAULT '',
    TenseTranslation        TEXT    DEFAULT ''
);

-- The verb sets of the drill, one row a grammar level.
CREATE TABLE V1 (
    GrammarLevel            INTEGER DEFAULT 0,
    SortOrder               INTEGER DEFAULT 0,
    Data                    TEXT    DEFAULT '',
    DataOther               TEXT    DEFAULT ''
);

CREATE TABLE Levels (
    Level                   INTEGER DEFAULT 0
);

CREATE TABLE WordDrop (
    Level                   INTEGER DEFAULT 0,
    ID                      INTEGER DEFAULT 0,
    English                 TEXT    DEFAULT '',
    OtherLanguage           TEXT    DEFAULT '',
    PicFileName             TEXT    DEFAULT ''
);

CREATE TABLE Alphabet (
    SyntacticCategory       TEXT    DEFAULT '',
    ID                      TEXT    DEFAULT '',
    English                 TEXT    DEFAULT '',
    EnglishPic              TEXT    DEFAULT '',
    EnglishTranslation      TEXT    DEFAULT '',
    OtherLanguage           TEXT    DEFAULT '',
    OtherLanguageTranslation TEXT   DEFAULT '',
    OtherWaveFile           TEXT    DEFAULT '',
    OtherFilePic            TEXT    DEFAULT ''
);

CREATE TABLE UsysFiles (
    Number                  INTEGER PRIMARY KEY,
    FileName                TEXT    DEFAULT ''
);

CREATE TABLE UsysSec (
    PrefsTableName          TEXT    DEFAULT ''
);
