#ifndef IDRAWFACADEHOST_H
#define IDRAWFACADEHOST_H

class IDrawFacade;

// What the main window offers the dialogs it opens: its drawing facade. The dialogs live below
// the shell and know the main window only as a QWidget.
class IDrawFacadeHost
{
public:
    virtual ~IDrawFacadeHost() = default;
    virtual IDrawFacade *drawFacade() const = 0;
};

#endif // IDRAWFACADEHOST_H
