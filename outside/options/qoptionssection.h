#ifndef QOPTIONSSECTION_H
#define QOPTIONSSECTION_H

#include <QDomElement>
#include <QString>

// One group's part of a user's options file. Each group keeps two states: what callers see
// now, and what was stored; only the stored state is ever written.
class QOptionsSection
{
public:
    virtual ~QOptionsSection() = default;
    // Element name of the section in the options file.
    virtual QString sectionName() const = 0;
    // Both states become the defaults.
    virtual void resetToDefaults() = 0;
    // Both states become what the file holds; section is null when the file has none.
    virtual void readStored(const QDomElement &section) = 0;
    virtual void writeStored(QDomElement &section) const = 0;
};

#endif // QOPTIONSSECTION_H
