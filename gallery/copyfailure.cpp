/*
 * Puts a failed copy into words and shows them in a modal warning box. cause() picks the sentence
 * from the kind of fault and, where the system gave one, its error number; tell() appends that
 * sentence to the caller's text and names the source file below it. Paths go through OutsideText
 * before they are shown.
 */
#include "copyfailure.h"

#include "dialoglock.h"
#include "outsidetext.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>

#include <cerrno>
#include <cstring>

namespace CopyFailure {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("CopyFailure", text);
}

// An error of 0 would be worded as success, so it is replaced by a general input/output error.
QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error ? error : EIO));
}

} // namespace

QString cause(const tagCopyFault &fault, const QString &workingFolder)
{
    const QString folder = OutsideText::shown(QDir::toNativeSeparators(workingFolder));
    switch (fault.kind) {
    case tagCopyFault::SourceMissing:
        return tr("the file is not there any more.");
    case tagCopyFault::SourceNotPlain:
        return tr("it is not a plain file.");
    case tagCopyFault::SourceUnreadable:
        return tr("it cannot be read (%1).").arg(errorText(fault.error));
    case tagCopyFault::CopyNotWritten:
        // A full disk and a used-up quota read the same to the user: no space is left.
        if (fault.error == ENOSPC || fault.error == EDQUOT)
            return tr("there is not enough space in the working folder %1.").arg(folder);
        if (fault.error == EROFS)
            return tr("the working folder %1 is on a file system that cannot be written.").arg(folder);
        // Both values go into one arg() call, so a "%2" inside the folder's name is not taken for
        // the second placeholder.
        return tr("the working folder %1 cannot be written (%2).").arg(folder, errorText(fault.error));
    case tagCopyFault::None:
        break;
    }
    // The step that failed did not say why: said as it is.
    if (workingFolder.isEmpty())
        return tr("it could not be copied into the working folder.");
    return tr("it could not be copied into the working folder %1.").arg(folder);
}

void tell(QWidget *parent, const QString &text, const QString &source, const QString &workingFolder,
    const tagCopyFault &fault)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("KARVELO"), text + cause(fault, workingFolder),
        QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("copyFailedBox"));
    box.setInformativeText(OutsideText::shown(QDir::toNativeSeparators(source)));
    box.addButton(tr("OK"), QMessageBox::AcceptRole);
    OutsideText::makePlain(&box);
    const DialogLock lock(parent);
    box.exec();
}

} // namespace CopyFailure
