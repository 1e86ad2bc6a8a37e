#ifndef QRECOBEELINE_H
#define QRECOBEELINE_H

#include <QPoint>

// One straight segment cut out of a stroke. Its ends may be joined to other segments
// (corners); a joined end with a null partner is a join that failed.
class QRecoBeeline
{
public:
    QRecoBeeline() = default;
    virtual ~QRecoBeeline() = default;

    // head = trail = point, with the given direction.
    void lineHead(QPoint point, int angle, double slope);
    // Moves the trail; the direction stays.
    void lineTrail(QPoint point);
    void setLineAngle(int angle, double slope);

    void getLine(QPoint &head, QPoint &trail) const;
    void getLineHead(QPoint &head) const { head = m_head; }
    void getLineTrail(QPoint &trail) const { trail = m_trail; }
    QPoint head() const { return m_head; }
    QPoint trail() const { return m_trail; }
    int getLineAngle() const { return m_nAngle; }
    double getLineSlope() const { return m_fSlope; }

    void setHeardCrossLine(QRecoBeeline *partner);
    void setTrailCrossLine(QRecoBeeline *partner);
    QRecoBeeline *getHeardCrossLine() const { return m_bHeadJoined ? m_pHeadPartner : nullptr; }
    QRecoBeeline *getTrailCrossLine() const { return m_bTrailJoined ? m_pTrailPartner : nullptr; }
    bool isHeardHadFindCrossLine() const { return m_bHeadJoined; }
    bool isTrailHadFindCrossLine() const { return m_bTrailJoined; }

private:
    QPoint m_head;
    QPoint m_trail;
    int m_nAngle = 0;
    double m_fSlope = 0.0;
    bool m_bHeadJoined = false;
    bool m_bTrailJoined = false;
    QRecoBeeline *m_pHeadPartner = nullptr;
    QRecoBeeline *m_pTrailPartner = nullptr;
};

#endif // QRECOBEELINE_H
