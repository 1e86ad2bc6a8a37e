#ifndef QEXTENDTOOL_H
#define QEXTENDTOOL_H

#include "iextendtool.h"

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
    bool isBusy() const { return m_nBusy > 0; }

protected:
    ~QExtendTool() = default;

    // Marks the tool busy for the lifetime of the guard.
    class BusyGuard
    {
    public:
        explicit BusyGuard(QExtendTool *tool) : m_pTool(tool) { ++m_pTool->m_nBusy; }
        ~BusyGuard() { --m_pTool->m_nBusy; }
        BusyGuard(const BusyGuard &) = delete;
        BusyGuard &operator=(const BusyGuard &) = delete;

    private:
        QExtendTool *m_pTool;
    };

private:
    int m_nBusy = 0;
};

#endif // QEXTENDTOOL_H
