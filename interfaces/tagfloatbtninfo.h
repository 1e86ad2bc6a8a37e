#ifndef TAGFLOATBTNINFO_H
#define TAGFLOATBTNINFO_H

// One entry of a stored palette button list. Lists hold records made with new; whoever
// empties a list deletes its records.
struct tagFLOATBTNINFO
{
    unsigned int id = 0; // the palette button id
};

#endif // TAGFLOATBTNINFO_H
