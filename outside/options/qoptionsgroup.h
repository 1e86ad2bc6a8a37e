#ifndef QOPTIONSGROUP_H
#define QOPTIONSGROUP_H

#include "qoptionsfile.h"
#include "qoptionssection.h"
#include "qoptionsxml.h"

#include <QList>

#include <type_traits>
#include <variant>

// A settings group whose values form one record Data (its member initialisers are the defaults).
// A change with store true is written at once; with false it lasts for this run only.
template<class Data> class QOptionsGroup : public QOptionsSection
{
public:
    void resetToDefaults() override { m_live = m_stored = Data(); }
    void readStored(const QDomElement &section) override
    {
        Data d;
        if (!section.isNull())
            readData(section, d);
        m_live = m_stored = d;
    }
    void writeStored(QDomElement &section) const override { writeData(section, m_stored); }

protected:
    explicit QOptionsGroup(QOptionsFile *file) : m_pFile(file) { }
    ~QOptionsGroup() override = default;

    typedef std::variant<bool Data::*, int Data::*, float Data::*, QString Data::*> Member;
    struct Field
    {
        const char *name; // attribute of the section
        Member member;
        // Numbers outside this range cannot be right and read as the default.
        double min = -1e7;
        double max = 1e7;
    };
    // The record's plain members, one attribute each.
    virtual QList<Field> fields() const { return {}; }

    // Records with more than plain members read and write themselves.
    virtual void readData(const QDomElement &section, Data &d) const
    {
        const QList<Field> list = fields();
        for (const Field &f : list) {
            std::visit(
                [&](auto m) { d.*m = OptionsXml::readValue(section, QLatin1String(f.name), d.*m, f.min, f.max); },
                f.member);
        }
    }
    virtual void writeData(QDomElement &section, const Data &d) const
    {
        const QList<Field> list = fields();
        for (const Field &f : list)
            std::visit([&](auto m) { OptionsXml::setValue(section, QLatin1String(f.name), d.*m); }, f.member);
    }

    // A field of the table is stored as its attribute; any other member as the whole section.
    template<class V> bool change(V Data::*field, const V &value, bool store)
    {
        const V copy = value; // value may live inside m_live
        m_live.*field = copy;
        if (!store)
            return true;
        m_stored.*field = copy;
        if constexpr (std::is_constructible_v<Member, V Data::*>) {
            const QList<Field> list = fields();
            for (const Field &f : list) {
                if (f.member == Member(field))
                    return commit(QOptionsChange::attributes({QLatin1String(f.name)}));
            }
        }
        return commit(QOptionsChange::whole());
    }
    // Stores everything callers see now.
    bool storeAll()
    {
        m_stored = m_live;
        return commit(QOptionsChange::whole());
    }
    bool commit(const QOptionsChange &change) { return m_pFile->commit(this, change); }

    Data m_live;
    Data m_stored;
    QOptionsFile *m_pFile;
};

#endif // QOPTIONSGROUP_H
