#ifndef PROGRAMSETTINGS_H
#define PROGRAMSETTINGS_H

#include <QString>

// Where the program keeps the small settings of its windows (the measuring tools' places, the
// stamp dialog's folder). The names are those already stored on teachers' machines.
namespace ProgramSettings {

inline QString organization()
{
    return QStringLiteral("OSTRAV");
}

inline QString application()
{
    return QStringLiteral("KARVELO For Linux");
}

} // namespace ProgramSettings

#endif // PROGRAMSETTINGS_H
