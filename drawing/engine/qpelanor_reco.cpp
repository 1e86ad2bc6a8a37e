// The recognition pen's result turned into shape objects through the "new" command.
#include "icommandbase.h"
#include "imorvish.h"
#include "iverrick.h"
#include "qcmdparam.h"
#include "qdrawdoc.h"
#include "qmodulelibrary.h"
#include "qpelanor.h"
#include "qrecopen.h"

#include <QCoreApplication>
#include <QVector>
#include <QWidget>

#include <cmath>

namespace {

constexpr unsigned int RequestEditPoint = 83;
// The same number as EventTextCommand of the text tool, so the view receives both as one event
// type.
constexpr int RecoEventToolChanged = 2223;

// Halved as doubles and then rounded by toPoint, where integer division would cut off: 3 and 4
// give 3.5 and so 4.
QPoint midpoint(QPoint a, QPoint b)
{
    return QPointF((a.x() + b.x()) / 2.0, (a.y() + b.y()) / 2.0).toPoint();
}

// Plays the points to the command as a mouse gesture. The list must not be empty, since first()
// and last() are read without a test; both callers check that. The last point is sent as a move
// and again as the release.
void drag(IDrawCommand *command, const QList<QPoint> &points)
{
    command->mousePress(QPointF(points.first()));
    for (int i = 1; i < points.size(); ++i)
        command->mouseMove(QPointF(points.at(i)));
    command->mouseRelease(QPointF(points.last()));
}

} // namespace

// Created at the first call and kept in the member, so later calls share one library object.
QModuleLibrary *QPelanor::morvishLibrary()
{
    if (!m_hMorvishLib)
        m_hMorvishLib = new QModuleLibrary(QStringLiteral("Morvish"));
    return m_hMorvishLib;
}

// Clearing m_pRecoPen is what makes endWaitingRecognition and morvishd do nothing until a new pen
// is set; the old pointer moves to m_pEndingRecoPen.
void QPelanor::releaseRecoPen()
{
    if (m_pRecoPen) {
        m_pRecoPen->release();
        m_pEndingRecoPen = m_pRecoPen;
        m_pRecoPen = nullptr;
    }
}

void QPelanor::endWaitingRecognition()
{
    // The strokes waiting for the delay belong to the page they were drawn on: recognised there
    // now, before the page or the history changes, rather than on whatever page is shown when
    // the delay runs out.
    if (m_pRecoPen && m_pRecoPen->isWaiting())
        morvishd();
}

// Recognises the waiting strokes, turns the result into a simulated drag on a "new" command,
// executes that into the history and lets the pen go. Polylines can give several commands, other
// shapes give one.
void QPelanor::morvishd()
{
    if (!m_pRecoPen)
        return;
    QRecoPen *pen = m_pRecoPen;
    pen->recognise();
    int type = pen->getRecoShapeType();
    int count = qMax(pen->getRecoShapePointCount(), 0);
    // At least one element is allocated so that data() is a usable pointer even for a count of 0.
    // The count is bounded again after the call so that P cannot read past the buffer.
    QVector<QPoint> buffer(qMax(count, 1));
    float angle = 90.0f;
    pen->getShapePoint(buffer.data(), count, angle, false, nullptr);
    count = qBound(0, count, int(buffer.size()));
    // Without points no shape can be dragged, so the result is handled as polylines, whose points
    // come from getRecoPolyonData instead.
    const QList<QPoint> P(buffer.cbegin(), buffer.cbegin() + count);
    if (count == 0)
        type = IMorvish::RECO_POLYLINES;

    IDrawCommand *command = m_pVerrick ? m_pVerrick->newDrawCommand(QStringLiteral("new")) : nullptr;
    if (!command)
        return;

    // The ink lives only on the page image. The drags below draw over the page without it, so
    // that an execution never copies the ink into the back image.
    restorePageImage();
    // The recognition pen's properties stand in for those of the line and shape tools while the
    // commands are set up. Both branches below put the kept ones back; a return added in between
    // would have to do so too, or the user's settings are lost.
    const tagShap keptShape = m_shapProp;
    const tagPen keptBeeline = m_penBeeline;
    m_penBeeline = m_shapReco.pen;
    m_shapProp = m_shapReco;
    QCmdParam param(static_cast<IPelanor *>(this));
    param.m_strType = QStringLiteral("shape");
    param.setData(&m_shapReco);

    // Executes a finished command into the history, or drops it.
    const auto finish = [this](IDrawCommand *done, unsigned int flags) {
        if (done->execute(this, nullptr, flags) && m_pDrawDoc) {
            m_pDrawDoc->pushCmd(done, m_pCurPage, true);
            m_rectUpdate = m_rectUpdate.united(done->getUpdateRect());
            if (!m_rectUpdate.isEmpty() && m_pViewWidget)
                m_pViewWidget->update(rectFromDrawPageToView(m_rectUpdate).adjusted(-5, -5, 5, 5).toRect());
        } else {
            done->release();
        }
    };

    if (type == IMorvish::RECO_POLYLINES) {
        bool used = false;
        for (int i = 0; i < pen->getRecoPolyonCount(); ++i) {
            QList<QPoint> points;
            bool closed = false;
            pen->getRecoPolyonData(i, points, closed);
            if (points.size() < 2)
                continue;
            // The command made above serves the first usable polygon, later ones get their own.
            // Polygons of 5, 1 and 4 points give two commands: the first takes the existing one,
            // the second is skipped, the third makes a new one.
            IDrawCommand *polygon = used ? m_pVerrick->newDrawCommand(QStringLiteral("new")) : command;
            if (!polygon)
                continue;
            used = true;
            param.m_strSubType = QStringLiteral("polygon");
            polygon->init(param);
            drag(polygon, points);
            finish(polygon, 0);
        }
        // With no usable polygon the command never reached finish, so it has to be released here.
        if (!used)
            command->release();
        m_shapProp = keptShape;
        m_penBeeline = keptBeeline;
    } else {
        unsigned int flags = 0;
        QList<QPoint> path;
        QList<QPoint> editPoints;
        // A result with fewer points than its type needs yields (0, 0) for the missing ones
        // instead of reading outside the list.
        const auto at = [&P](int i) { return i < P.size() ? P.at(i) : QPoint(); };
        switch (type) {
        case IMorvish::RECO_LINE:
            param.m_strSubType = QStringLiteral("beeline");
            path = {at(0), at(1)};
            break;
        case IMorvish::RECO_ELLIPSE:
            param.m_strSubType = QStringLiteral("ellipse");
            path = {at(0), at(1)};
            break;
        case IMorvish::RECO_CIRCLE:
            param.m_strSubType = QStringLiteral("circle");
            path = {at(0), at(1)};
            break;
        case IMorvish::RECO_TRIANGLE:
            param.m_strSubType = QStringLiteral("triangle");
            path = {at(0), at(1), at(2)};
            editPoints = path;
            flags = 2;
            break;
        case IMorvish::RECO_RECTANGLE:
        case IMorvish::RECO_SQUARE:
            param.m_strSubType = QStringLiteral("rectangle");
            // Corners 3 and 1 lie opposite each other, so they are enough to span the rectangle.
            path = {at(3), at(1)};
            break;
        case IMorvish::RECO_PARALLELOGRAM: {
            param.m_strSubType = QStringLiteral("parallelogram");
            const float a1 = QRecoPen::calcAngle(at(0), at(1), at(2));
            const float a2 = QRecoPen::calcAngle(at(1), at(2), at(3));
            // An undefined angle compares false and takes the second diagonal.
            if (a2 >= a1)
                path = {at(1), at(3)};
            else
                path = {at(0), at(2)};
            // The drag gives only a diagonal, so the midpoints of the four sides are sent
            // afterwards to fix the slant. Corners (0,0), (10,0), (14,6), (4,6) give (5,0),
            // (12,3), (9,6), (2,3).
            editPoints
                = {midpoint(at(0), at(1)), midpoint(at(1), at(2)), midpoint(at(2), at(3)), midpoint(at(3), at(0))};
            flags = 2;
            break;
        }
        case IMorvish::RECO_DIAMOND:
        case IMorvish::RECO_TRAPEZIUM:
        case IMorvish::RECO_HEXAGON: {
            param.m_strSubType = type == IMorvish::RECO_DIAMOND ? QStringLiteral("diamond")
                : type == IMorvish::RECO_TRAPEZIUM              ? QStringLiteral("trapezia")
                                                                : QStringLiteral("hexagon");
            // Only the box around the recognised points is used: the shape is drawn afresh inside
            // it, not along the points.
            QRect bound;
            for (const QPoint &p : P)
                bound = QRecoPen::unitPointToRect(bound, p);
            path = {bound.topLeft(), bound.bottomRight()};
            break;
        }
        default:
            break;
        }
        // An unknown type leaves the path empty; the command is dropped and nothing is added to
        // the history.
        if (path.isEmpty()) {
            command->release();
            command = nullptr;
        } else {
            command->init(param);
            drag(command, path);
            for (int i = 0; i < editPoints.size(); ++i) {
                QPoint point = editPoints.at(i);
                command->invoke(RequestEditPoint, &point, unsigned(i));
            }
        }
        m_shapProp = keptShape;
        m_penBeeline = keptBeeline;
        // The page image is put back for shapes whose points were edited after the drag, before
        // the command is executed.
        if (flags == 2)
            restorePageImage();
        if (command)
            finish(command, flags);
    }

    releaseRecoPen();
    if (m_pViewWidget) {
        m_pViewWidget->repaint();
        QEvent event {QEvent::Type(RecoEventToolChanged)};
        QCoreApplication::sendEvent(m_pViewWidget, &event);
    }
}
