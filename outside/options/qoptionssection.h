#ifndef QOPTIONSSECTION_H
#define QOPTIONSSECTION_H

#include <QDomElement>
#include <QString>
#include <QStringList>

// What one store changes in a section. Only this part is written over the file as it is at
// the time, so a change made by another program to any other part of it stays.
struct QOptionsChange
{
    bool bWhole = false; // the whole section
    QStringList listAttributes; // these attributes
    QStringList listChildren; // all child elements with these names
    QString strItem; // with nItem: child element number nItem of those named strItem
    int nItem = -1;

    static QOptionsChange whole()
    {
        QOptionsChange c;
        c.bWhole = true;
        return c;
    }
    static QOptionsChange attributes(const QStringList &names)
    {
        QOptionsChange c;
        c.listAttributes = names;
        return c;
    }
    static QOptionsChange children(const QString &name)
    {
        QOptionsChange c;
        c.listChildren = QStringList {name};
        return c;
    }
    static QOptionsChange item(const QString &name, int index)
    {
        QOptionsChange c;
        c.strItem = name;
        c.nItem = index;
        return c;
    }
};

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
