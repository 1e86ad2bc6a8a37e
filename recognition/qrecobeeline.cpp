/*
 * Stores the ends, direction and corner partners of a segment. Setting the head also resets the
 * trail, so lineHead must come before lineTrail, and a join is recorded on this segment only, not
 * on its partner.
 */
#include "qrecobeeline.h"

void QRecoBeeline::lineHead(QPoint point, int angle, double slope)
{
    m_head = point;
    m_trail = point;
    setLineAngle(angle, slope);
}

void QRecoBeeline::lineTrail(QPoint point)
{
    m_trail = point;
}

void QRecoBeeline::setLineAngle(int angle, double slope)
{
    m_nAngle = angle;
    m_fSlope = slope;
}

void QRecoBeeline::getLine(QPoint &head, QPoint &trail) const
{
    head = m_head;
    trail = m_trail;
}

void QRecoBeeline::setHeardCrossLine(QRecoBeeline *partner)
{
    m_bHeadJoined = true;
    m_pHeadPartner = partner;
}

void QRecoBeeline::setTrailCrossLine(QRecoBeeline *partner)
{
    m_bTrailJoined = true;
    m_pTrailPartner = partner;
}
