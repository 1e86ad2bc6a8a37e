#ifndef QEXTENDTOOL_H
#define QEXTENDTOOL_H

#include "iextendtool.h"

#include <memory>

// The defaults every screen tool starts from. A tool class derives from its widget class first
// and from this second.
class QExtendTool : public IExtendTool
{
public:
    int run() override { return 0; }
    int initialize(QWidget *, QWidget *) override { return 0; }
    int invoke(unsigned int, unsigned int, long) override { return 0; }
    void release() override { }
    void getExtendToolDescribe(QString, int, QString, int) override { }
    QString getClassCLSID() override { return QStringLiteral(""); }
    bool canUnLoadExtendTool() override { return true; }
    void shutDown() override { }
    void optionDlg() override { }

    // True while one of the tool's own operations runs the event loop (a wait or a dialog): it
    // must then not be deleted under its own feet.
    bool isBusy() const { return *m_pBusy > 0; }

protected:
    ~QExtendTool() = default;

    // Marks the tool busy for the lifetime of the guard. The guard shares the count, so it may
    // outlive a tool that a later turn of the event loop deleted.
    class BusyGuard
    {
    public:
        explicit BusyGuard(QExtendTool *tool) : m_pBusy(tool->m_pBusy) { ++*m_pBusy; }
        ~BusyGuard() { --*m_pBusy; }
        BusyGuard(const BusyGuard &) = delete;
        BusyGuard &operator=(const BusyGuard &) = delete;

    private:
        std::shared_ptr<int> m_pBusy;
    };

private:
    std::shared_ptr<int> m_pBusy = std::make_shared<int>(0);
};

#endif // QEXTENDTOOL_H
