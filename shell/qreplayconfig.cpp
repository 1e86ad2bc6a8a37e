/*
 * Builds a small fixed-size dialog that changes how fast a replay runs. init reads the current
 * delay from the drawing core and selects the entry for it; picking another entry changes only the
 * dialog's own m_nDelay, and slotOk alone passes it to the core. ReplaySpeed converts between list
 * index and delay in both directions.
 */
#include "qreplayconfig.h"

#include "idrawfacade.h"
#include "mainwindow.h"
#include "replayspeed.h"
#include "shellboxes.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

QReplayConfig::QReplayConfig(QWidget *parent) : QDialog(parent) { }

void QReplayConfig::init(MainWindow *mainWindow)
{
    m_pMainWindow = mainWindow;
    auto text = [](const char *source) { return QCoreApplication::translate("this", source); };
    setWindowTitle(text("Replay Speed Setting"));
    setFixedSize(327, 120);
    ShellBoxes::centre(this);
    m_pGroupBox = new QGroupBox(text("Select Replay Speed"), this);
    m_pGroupBox->setObjectName(QStringLiteral("groupBox"));
    m_pGroupBox->setGeometry(20, 20, 281, 61);
    m_pLabel = new QLabel(text("Replay Speed:"), m_pGroupBox);
    m_pLabel->setObjectName(QStringLiteral("label"));
    m_pLabel->setGeometry(20, 24, 111, 18);
    m_pComboBox = new QComboBox(m_pGroupBox);
    m_pComboBox->setObjectName(QStringLiteral("comboBox"));
    m_pComboBox->setGeometry(164, 20, 91, 27);
    // The order must match ReplaySpeed: slotChangeSpeed turns the index of the chosen label
    // straight into a delay, so a label moved here would get another one's speed.
    for (const char *label : {"x  0.5", "x  0.8", "x  1", "x  2", "x  4", "x  8"})
        m_pComboBox->addItem(text(label));
    m_pButton = new QPushButton(text("OK"), this);
    m_pButton->setObjectName(QStringLiteral("pushButton"));
    m_pButton->setGeometry(239, 90, 61, 28);
    IDrawFacade *facade = mainWindow ? mainWindow->drawFacade() : nullptr;
    m_nDelay = facade ? int(facade->getReplayDelay()) : 32;
    m_pComboBox->setCurrentIndex(ReplaySpeed::indexOf(m_nDelay));
    // activated comes from the user's choice, not from setCurrentIndex, so the delay read from the
    // core stays exact until an entry is picked.
    connect(m_pComboBox, &QComboBox::activated, this, &QReplayConfig::slotChangeSpeed);
    connect(m_pButton, &QPushButton::clicked, this, &QReplayConfig::slotOk);
}

void QReplayConfig::slotOk()
{
    if (IDrawFacade *facade = m_pMainWindow ? m_pMainWindow->drawFacade() : nullptr)
        facade->setReplayDelay(unsigned(m_nDelay));
    accept();
}

void QReplayConfig::slotChangeSpeed(int index)
{
    m_nDelay = ReplaySpeed::delayOf(index);
}

// Closing the window counts as a cancel: the core keeps its delay.
void QReplayConfig::closeEvent(QCloseEvent *event)
{
    reject();
    event->accept();
}
