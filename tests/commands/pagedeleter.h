#ifndef PAGEDELETER_H
#define PAGEDELETER_H

#include "idrawpage.h"

// Ends a page a test owns the way pages end: by release(), never by delete.
struct PageDeleter
{
    void operator()(IDrawPage *p) const { p->release(); }
};

#endif // PAGEDELETER_H
