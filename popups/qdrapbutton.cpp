#include "qdrapbutton.h"

QDrapButton::QDrapButton(QWidget *parent) : QPushButton(parent) { }
