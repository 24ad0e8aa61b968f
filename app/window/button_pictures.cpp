/*
 * Paints the pictures onto transparent pixmaps, from coordinates fixed for their sizes. A plug
 * picture is two mirrored halves, while restart and stop are each drawn twice into a strip, in
 * colour and then in grey. stripImage cuts one out by the same 16-pixel step that placed it.
 */
#include "app/window/button_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace app {

namespace {

// The colours of the classic 16-colour palette that the pictures use.
const QColor kBlack(0, 0, 0);
const QColor kDarkGray(128, 128, 128);
const QColor kLightGray(192, 192, 192);
const QColor kWhite(255, 255, 255);
const QColor kGreen(0, 128, 0);
const QColor kLime(0, 255, 0);
const QColor kMaroon(128, 0, 0);
const QColor kRed(255, 0, 0);

QPixmap transparentPixmap(int width, int height) {
  QPixmap pixmap(width, height);
  // A new QPixmap holds undefined pixels until it is filled.
  pixmap.fill(Qt::transparent);
  return pixmap;
}

void drawPlug(QPainter& p, int x, bool facingRight) {
  // Body with two pins on the side that faces the other half.
  p.setPen(kBlack);
  p.setBrush(kDarkGray);
  p.drawRect(x, 3, 9, 7);
  p.setBrush(kLightGray);
  // The body's outline spans x to x + 9, so the pins start just past it on the right or end at x -
  // 1 on the left.
  const int pins = facingRight ? x + 10 : x - 4;
  p.drawRect(pins, 4, 3, 1);
  p.drawRect(pins, 8, 3, 1);
  // The cable.
  p.setPen(QPen(kBlack, 2));
  const int cableFrom = facingRight ? x : x + 9;
  // The cable runs to the picture's edge, which ties this to a width of 35 (columns 0 to 34).
  const int cableTo = facingRight ? 0 : 34;
  p.drawLine(cableFrom, 7, cableTo, 7);
}

void drawRestart(QPainter& p, int x, const QColor& fill, const QColor& edge) {
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(fill, 3, Qt::SolidLine, Qt::FlatCap));
  // Angles are sixteenths of a degree, counter-clockwise from three o'clock: the arc runs from 60
  // to 340 degrees, and the head sits at its 60-degree end.
  p.drawArc(QRect(x + 3, 3, 10, 10), 60 * 16, 280 * 16);
  QPainterPath head;
  head.moveTo(x + 10, 0);
  head.lineTo(x + 15, 4);
  head.lineTo(x + 9, 7);
  head.closeSubpath();
  p.setPen(edge);
  p.setBrush(fill);
  p.drawPath(head);
}

void drawStop(QPainter& p, int x, const QColor& fill, const QColor& edge) {
  p.setPen(edge);
  p.setBrush(fill);
  p.drawRect(x + 3, 3, 10, 10);
  p.setPen(kWhite);
  p.drawLine(x + 5, 5, x + 11, 11);
  p.drawLine(x + 11, 5, x + 5, 11);
}

}  // namespace

QPixmap plugPicture(bool joined) {
  QPixmap pixmap = transparentPixmap(35, 14);
  QPainter p(&pixmap);
  if (joined) {
    // The pins overlap: columns 18 to 21 from the left half, 17 to 20 from the right.
    drawPlug(p, 8, true);
    drawPlug(p, 21, false);
    p.setPen(kGreen);
    p.setBrush(kLime);
    p.drawEllipse(QPoint(17, 1), 1, 1);
  } else {
    // Here the left pins end at column 17 and the right ones begin at 21; the red stroke crosses
    // that gap.
    drawPlug(p, 4, true);
    drawPlug(p, 25, false);
    p.setPen(QPen(kRed, 2));
    p.drawLine(16, 3, 20, 11);
  }
  return pixmap;
}

QPixmap restartPictures() {
  QPixmap pixmap = transparentPixmap(32, 16);
  QPainter p(&pixmap);
  drawRestart(p, 0, kGreen, kBlack);
  drawRestart(p, 16, kLightGray, kDarkGray);
  return pixmap;
}

QPixmap stopPictures() {
  QPixmap pixmap = transparentPixmap(32, 16);
  QPainter p(&pixmap);
  drawStop(p, 0, kRed, kMaroon);
  drawStop(p, 16, kLightGray, kDarkGray);
  return pixmap;
}

QPixmap stripImage(const QPixmap& strip, int index) { return strip.copy(index * 16, 0, 16, 16); }

}  // namespace app
