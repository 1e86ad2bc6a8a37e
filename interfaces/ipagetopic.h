#ifndef IPAGETOPIC_H
#define IPAGETOPIC_H

// The handle under which a page's title area passes from one page to another
// (IDrawPage::cloneTopic, IDrawPage::setTopic). It has no operations of its own.
class IPageTopic
{
};

#endif // IPAGETOPIC_H
