/*
 * Keeps one preset list in two versions: the live one that callers see, and the stored one that is
 * written to the options file. Setting with store false changes the live version alone; with store
 * true the stored one follows and the file is asked to commit. Reading a section or resetting
 * replaces both. The XML of each preset comes from the readRecord and writeRecord overloads for T.
 */
#ifndef QPRESETLIST_H
#define QPRESETLIST_H

#include "qoptionsfile.h"
#include "qoptionssection.h"
#include "qoptionsxml.h"
#include "qpresetrecords.h"

#include <QList>

// A preset list of the options manager, behind its interface Iface. The presets callers see
// live at fixed addresses for the manager's life (getPreset hands them out), so a list of
// equal length is copied into them in place.
template<class Iface, class T> class QPresetList : public Iface, public QOptionsSection
{
public:
    typedef QList<T> (*Defaults)();

    QPresetList(QOptionsFile *file, const QString &section, const QString &item, Defaults defaults)
        : m_pFile(file), m_strSection(section), m_strItem(item), m_defaults(defaults)
    {
        resetToDefaults();
    }
    ~QPresetList() { qDeleteAll(m_live); }
    QPresetList(const QPresetList &) = delete;
    QPresetList &operator=(const QPresetList &) = delete;

    int getPresetCount() override { return int(m_live.size()); }

    // Appends copies that the caller owns and must delete; the result counts the presets added,
    // not the length of list.
    int readPresets(QList<T *> &list) override
    {
        for (const T *preset : std::as_const(m_live))
            list.append(new T(*preset));
        return int(m_live.size());
    }

    bool writePresets(const QList<T *> &list, bool store) override
    {
        // Copied first, because list may hold pointers from getPreset(), which setLive()
        // overwrites or deletes. Null entries are dropped, so later presets move up.
        QList<T> values;
        for (const T *preset : list) {
            if (preset)
                values.append(*preset);
        }
        setLive(values);
        if (!store)
            return true;
        m_stored = values;
        return m_pFile->commit(this, QOptionsChange::whole());
    }

    T *getPreset(int index) override { return index >= 0 && index < m_live.size() ? m_live.at(index) : nullptr; }

    QString sectionName() const override { return m_strSection; }

    void resetToDefaults() override
    {
        m_stored = m_defaults();
        setLive(m_stored);
    }

    void readStored(const QDomElement &section) override
    {
        const QList<T> defaults = m_defaults();
        QList<T> values;
        const QList<QDomElement> items = OptionsXml::children(section, m_strItem);
        for (const QDomElement &item : items) {
            // Attributes missing in an item fall back to the default at the same position. With 8
            // defaults, a ninth item starts from a plain T().
            T value = values.size() < defaults.size() ? defaults.at(values.size()) : T();
            readRecord(item, value);
            values.append(value);
        }
        m_stored = values.isEmpty() ? defaults : values;
        setLive(m_stored);
    }

    void writeStored(QDomElement &section) const override
    {
        for (const T &value : m_stored) {
            QDomElement item = section.ownerDocument().createElement(m_strItem);
            writeRecord(item, value);
            section.appendChild(item);
        }
    }

protected:
    bool setOne(int index, const T *preset, bool store)
    {
        if (!preset || index < 0 || index >= m_live.size())
            return false;
        const T copy = *preset; // preset may be the stored record itself
        *m_live[index] = copy;
        if (!store)
            return true;
        // After an unstored writePresets() the live list can be longer than the stored one. With 3
        // stored and 5 live, storing index 1 changes one record, but index 4 has no place yet, so
        // the whole live list becomes the stored one.
        if (index < m_stored.size()) {
            m_stored[index] = copy;
            return m_pFile->commit(this, QOptionsChange::item(m_strItem, index));
        }
        m_stored = liveValues();
        return m_pFile->commit(this, QOptionsChange::whole());
    }

private:
    void setLive(const QList<T> &values)
    {
        // Trims from the end: presets that remain keep their address, while pointers to the
        // removed ones become invalid.
        while (m_live.size() > values.size())
            delete m_live.takeLast();
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (i < m_live.size())
                *m_live[i] = values.at(i);
            else
                m_live.append(new T(values.at(i)));
        }
    }

    QList<T> liveValues() const
    {
        QList<T> values;
        for (const T *preset : m_live)
            values.append(*preset);
        return values;
    }

    QOptionsFile *m_pFile;
    QString m_strSection;
    QString m_strItem;
    Defaults m_defaults;
    QList<T *> m_live; // owned
    QList<T> m_stored;
};

#endif // QPRESETLIST_H
