#ifndef REFUSINGOPTIONS_H
#define REFUSINGOPTIONS_H

// An options manager whose preset lists can refuse to be stored, as a full disk or a file held
// by another program refuses them, around a manager of the real Options.so. A refused store
// changes the presets for this run only, as the real manager does when its file cannot be
// written.
#include "ioptionsmgr.h"

template<class Iface, class T> class RefusingList : public Iface
{
public:
    explicit RefusingList(Iface *real) : m_pReal(real) { }
    virtual ~RefusingList() = default;

    int getPresetCount() override { return m_pReal->getPresetCount(); }
    int readPresets(QList<T *> &list) override { return m_pReal->readPresets(list); }
    T *getPreset(int index) override { return m_pReal->getPreset(index); }
    bool writePresets(const QList<T *> &list, bool store) override
    {
        if (!store)
            return m_pReal->writePresets(list, false);
        ++stores;
        if (refuse && stores > passFirst) {
            m_pReal->writePresets(list, false);
            return false;
        }
        return m_pReal->writePresets(list, true);
    }

    bool refuse = false; // stores after the first passFirst are refused
    int passFirst = 0;
    int stores = 0; // stores asked for, refused or not

protected:
    Iface *m_pReal;
};

class RefusingPens : public RefusingList<IPenOptions, tagPenNode>
{
public:
    using RefusingList::RefusingList;
    bool setPreset(int index, const tagPenNode *preset, bool store) override
    {
        return m_pReal->setPreset(index, preset, store);
    }
};

class RefusingOptions : public IOptionsMgr
{
public:
    explicit RefusingOptions(IOptionsMgr *real)
        : pens(real->getPenOptions()), textures(real->getTexturePenOptions()), stamps(real->getStampOptions()),
          lines(real->getBeelineOptions()), texts(real->getTextOptions()), m_pReal(real)
    {
    }
    virtual ~RefusingOptions() = default;

    int load(const QString &userName, const QString &digest) override { return m_pReal->load(userName, digest); }
    void release(bool) override { }
    IUserOptions *getUserOptions() override { return m_pReal->getUserOptions(); }
    IDrawOptions *getDrawOptions() override { return m_pReal->getDrawOptions(); }
    IPenOptions *getPenOptions() override { return &pens; }
    ITexturePenOptions *getTexturePenOptions() override { return &textures; }
    IStampOptions *getStampOptions() override { return &stamps; }
    IBeelineOptions *getBeelineOptions() override { return &lines; }
    ITextOptions *getTextOptions() override { return &texts; }
    IMailOptions *getMailOptions() override { return m_pReal->getMailOptions(); }
    IReplayOptions *getReplayOptions() override { return m_pReal->getReplayOptions(); }
    IScreenToolOptions *getScreenToolOptions() override { return m_pReal->getScreenToolOptions(); }
    IEraserOptions *getEraserOptions() override { return m_pReal->getEraserOptions(); }
    ILayoutOptions *getLayoutOptions() override { return m_pReal->getLayoutOptions(); }
    IAutoSaveOptions *getAutoSaveOptions() override { return m_pReal->getAutoSaveOptions(); }
    IExtToolOptions *getExtToolOptions() override { return m_pReal->getExtToolOptions(); }
    IFloatBarOptions *getFloatBarOptions() override { return m_pReal->getFloatBarOptions(); }

    RefusingPens pens;
    RefusingList<ITexturePenOptions, tagTexturePen> textures;
    RefusingList<IStampOptions, tagSigil> stamps;
    RefusingList<IBeelineOptions, tagPen> lines;
    RefusingList<ITextOptions, tagText> texts;

private:
    IOptionsMgr *m_pReal;
};

#endif // REFUSINGOPTIONS_H
