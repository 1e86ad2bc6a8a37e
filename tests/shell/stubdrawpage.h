#ifndef STUBDRAWPAGE_H
#define STUBDRAWPAGE_H

#include "idrawpage.h"

#include <QPixmap>

// Every operation of a page answering "nothing", for small test pages that override only what
// the code under test uses.
class StubDrawPageBase : public IDrawPage
{
public:
    virtual ~StubDrawPageBase() = default;
    void release() override {}
    void setPageId(int /*id*/) override {}
    int getPageId() override { return {}; }
    void setDelete(bool /*deleted*/) override {}
    bool isDelete() override { return {}; }
    void setModify(bool /*modified*/) override {}
    bool isModify() override { return {}; }
    void setPageFormate(PageFormat /*format*/) override {}
    PageFormat getPageFormat() override { return {}; }
    void setPageSize(QSize /*size*/) override {}
    QSize getPageSize() override { return {}; }
    bool setBgColor(QColor /*color*/) override { return {}; }
    QColor getBgColor() override { return {}; }
    void setSpecialBgColor(bool /*special*/) override {}
    bool getSpecialBgcolor() override { return {}; }
    bool setBgTemplate(const QString &/*path*/, QSize /*size*/) override { return {}; }
    QString getBgTemplate() override { return {}; }
    void setPageTitle(const QString &/*title*/) override {}
    QString getPageTitle() const override { return {}; }
    bool setPageGrid(tagPageGrid */*grid*/) override { return {}; }
    bool getPageGrid(tagPageGrid */*grid*/) override { return {}; }
    bool isShowGrid() override { return {}; }
    bool isHadTemplate() override { return {}; }
    void startTopicEdit() override {}
    void endTopicEdit(unsigned int /*flags*/, QRect /*rect*/) override {}
    bool deleteTopic() override { return {}; }
    bool isTopicEditting() override { return {}; }
    bool isHadTopic() override { return {}; }
    IDrawPage *clone() override { return {}; }
    IPageTopic *cloneTopic() override { return {}; }
    void setTopic(IPageTopic */*topic*/) override {}
    bool calcPageSize(QSize /*base*/) override { return {}; }
    void addGraphic(IGraphicBase */*graphic*/, bool /*newId*/, bool /*groupAware*/) override {}
    int addGraphics(QList<IGraphicBase *> &/*graphics*/, bool /*newId*/, bool /*groupAware*/) override { return {}; }
    bool insertGraphicAfter(int /*index*/, IGraphicBase */*graphic*/, bool /*newId*/) override { return {}; }
    int getGraphicsCount() override { return {}; }
    IGraphicBase *removeGraphic(int /*id*/) override { return {}; }
    IGraphicBase *getGraphic(int /*id*/) override { return {}; }
    int getGraphicIndex(int /*id*/) override { return {}; }
    int cloneGraphics(QList<IGraphicBase *> &/*graphics*/, QList<int> &/*ids*/, unsigned int /*flags*/) override { return {}; }
    int getAllGraphics(QList<IGraphicBase *> &/*graphics*/, bool /*skipLocked*/) override { return {}; }
    int getAllErasableGraphics(QList<IGraphicBase *> &/*graphics*/, bool /*skipLocked*/) override { return {}; }
    int getAllScrapeGraphics(QList<IGraphicBase *> &/*graphics*/, bool /*skipLocked*/) override { return {}; }
    int removeAllGraphics() override { return {}; }
    int removeAllGraphics(QList<IGraphicBase *> &/*graphics*/) override { return {}; }
    bool isEmpty(bool /*contentOnly*/) override { return {}; }
    bool isTopicGraphic(int /*id*/) override { return {}; }
    int hittest(QPointF /*point*/, IGraphicBase **/*graphic*/) override { return {}; }
    int hittest(QRect /*rect*/, QList<IGraphicBase *> &/*graphics*/) override { return {}; }
    void drawPage(QPicture &/*picture*/, float /*zoom*/, QRectF */*rect*/, bool /*bgRefresh*/) override {}
    void drawPage(QPixmap &/*pixmap*/, float /*zoom*/, QRectF */*rect*/, bool /*bgRefresh*/) override {}
    void drawPage(QPainter */*painter*/, QRectF */*rect*/, bool /*bgRefresh*/, float /*zoom*/) override {}
    bool drawTopGraphics(QPixmap &/*pixmap*/, float /*zoom*/, QRectF */*rect*/, int /*count*/) override { return false; }
    void updatePreview(QSize /*size*/) override {}
    void drawPreview(QPixmap &/*pixmap*/, QSize /*size*/, QRectF */*rect*/) override {}
    void drawPreview(QPainter */*painter*/, QRectF /*rect*/, bool /*unused*/) override {}
    bool pushCmd(ICommandBase */*cmd*/, bool /*clearUndone*/) override { return {}; }
    ICommandBase *popCmd(bool /*toUndone*/) override { return {}; }
    ICommandBase *popUndoCmd() override { return {}; }
    bool attach(IFolvaneument */*doc*/, unsigned int /*mode*/) override { return {}; }
    bool detach(IFolvaneument */*doc*/, unsigned int /*mode*/) override { return {}; }
    void setReplayFlag(bool /*replay*/) override {}
    void replay(QReplayParam */*param*/, QList<int> */*ids*/) override {}
    bool save(IFolvaneument */*doc*/, int /*index*/, unsigned int /*flags*/) override { return {}; }
    bool read(IFolvaneument */*doc*/, int /*index*/, unsigned int /*flags*/) override { return {}; }
};

#endif // STUBDRAWPAGE_H
