#ifndef HANDWRITINGGENERATOR_H
#define HANDWRITINGGENERATOR_H

// The handwriting generator the benchmarks run: the one beside the sources they were built from,
// or the one named in KARVELO_HANDWRITING, for a build tree that has moved.

#include <QString>
#include <QtGlobal>

inline QString handwritingGenerator()
{
    return qEnvironmentVariable("KARVELO_HANDWRITING", QStringLiteral(KARVELO_HANDWRITING));
}

#endif // HANDWRITINGGENERATOR_H
