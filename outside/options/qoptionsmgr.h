/*
 * Gathers the settings groups of one user behind the IOptionsMgr interface. The manager owns the
 * groups, the user store and the options file as plain members, and the groups all store through
 * that one file. The getters hand out pointers that stay valid for the manager's lifetime; a later
 * load() changes the contents behind them, not the addresses.
 */
#ifndef QOPTIONSMGR_H
#define QOPTIONSMGR_H

#include "ioptionsmgr.h"
#include "qautosaveoptions.h"
#include "qdrawoptions.h"
#include "qexttooloptions.h"
#include "qfloatbaroptions.h"
#include "qlayoutoptions.h"
#include "qmailoptions.h"
#include "qoptionsfile.h"
#include "qpresetlist.h"
#include "qreplayoptions.h"
#include "qscreentooloptions.h"
#include "quseroptions.h"
#include "quserstore.h"

// A class of its own, unlike the typedefs below, because it adds setPreset(), which forwards to
// the inherited setOne().
class QPenOptions : public QPresetList<IPenOptions, tagPenNode>
{
public:
    explicit QPenOptions(QOptionsFile *file);
    bool setPreset(int index, const tagPenNode *preset, bool store) override { return setOne(index, preset, store); }
};

// These groups need nothing beyond the template; the QOptionsMgr constructor passes their section
// name, item name and default presets.
typedef QPresetList<ITexturePenOptions, tagTexturePen> QTexturePenOptions;
typedef QPresetList<IStampOptions, tagSigil> QStampOptions;
typedef QPresetList<IEraserOptions, tagEraserNode> QEraserOptions;
typedef QPresetList<IBeelineOptions, tagPen> QBeelineOptions;
typedef QPresetList<ITextOptions, tagText> QTextOptions;

// The options manager: logs a user in against the users file under the application folder
// and binds every group to that user's options file "Users/<name>/Options.xml".
class QOptionsMgr final : public IOptionsMgr
{
public:
    QOptionsMgr();
    ~QOptionsMgr();
    // The groups hold pointers to this object's m_file, so the groups of a copy would write
    // through the original's file.
    QOptionsMgr(const QOptionsMgr &) = delete;
    QOptionsMgr &operator=(const QOptionsMgr &) = delete;

    // Returns a QUserStore result. LoggedIn does not promise that settings are kept: it is also
    // returned when the user's folder or file cannot be used.
    int load(const QString &userName, const QString &digest) override;
    void release(bool closing) override;
    IUserOptions *getUserOptions() override { return &m_user; }
    IDrawOptions *getDrawOptions() override { return &m_draw; }
    IPenOptions *getPenOptions() override { return &m_pens; }
    ITexturePenOptions *getTexturePenOptions() override { return &m_texturePens; }
    IStampOptions *getStampOptions() override { return &m_stamps; }
    IBeelineOptions *getBeelineOptions() override { return &m_beelines; }
    ITextOptions *getTextOptions() override { return &m_texts; }
    IMailOptions *getMailOptions() override { return &m_mail; }
    IReplayOptions *getReplayOptions() override { return &m_replay; }
    IScreenToolOptions *getScreenToolOptions() override { return &m_screenTools; }
    IEraserOptions *getEraserOptions() override { return &m_erasers; }
    ILayoutOptions *getLayoutOptions() override { return &m_layout; }
    IAutoSaveOptions *getAutoSaveOptions() override { return &m_autoSave; }
    IExtToolOptions *getExtToolOptions() override { return &m_extTools; }
    IFloatBarOptions *getFloatBarOptions() override { return &m_floatBar; }

private:
    // The order of these members matters. m_users is built from m_strUsersDir, and m_floatBar gets
    // the address of m_user. Destruction runs in reverse, so the groups go before the file and the
    // user store they point to.
    QString m_strUsersDir;
    QUserStore m_users;
    QOptionsFile m_file;
    QUserOptions m_user;
    QDrawOptions m_draw;
    QPenOptions m_pens;
    QTexturePenOptions m_texturePens;
    QStampOptions m_stamps;
    QBeelineOptions m_beelines;
    QTextOptions m_texts;
    QMailOptions m_mail;
    QReplayOptions m_replay;
    QScreenToolOptions m_screenTools;
    QEraserOptions m_erasers;
    QLayoutOptions m_layout;
    QAutoSaveOptions m_autoSave;
    QExtToolOptions m_extTools;
    QFloatBarOptions m_floatBar;
};

#endif // QOPTIONSMGR_H
