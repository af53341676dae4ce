#pragma once

// Levels of the Qt-string side of the log; each maps to Qt's message type of
// the same name on the console. The level is never written into the line.
class QtLogger
{
public:
    enum Level { Debug = 0, Info = 1, Warning = 2, Critical = 3 };

    QtLogger() = delete;
};
