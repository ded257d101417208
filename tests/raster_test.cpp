#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "draw/draw.h"
#include "platform/graph.h"
#include "platform/system.h"
#include "support/headless_fixture.h"

namespace zm {
namespace {

struct Box {
  int x1 = kScreenWidth;
  int y1 = kScreenHeight;
  int x2 = -1;
  int y2 = -1;
  bool operator==(const Box&) const = default;
};

// The smallest box holding every pixel that is not `background`.
Box Extent(int background = 0) {
  Box b;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (GetPixel(x, y) == background) continue;
      b.x1 = std::min(b.x1, x);
      b.y1 = std::min(b.y1, y);
      b.x2 = std::max(b.x2, x);
      b.y2 = std::max(b.y2, y);
    }
  }
  return b;
}

int Count(int colour) {
  int n = 0;
  for (const uint8_t px : TheScreen().pixels) n += px == colour;
  return n;
}

using RasterTest = HeadlessTest;

TEST_F(RasterTest, BarTakesCornersInEitherOrderAndClips) {
  const int corners[][4] = {{10, 20, 30, 40}, {30, 40, 10, 20}, {30, 20, 10, 40}, {10, 40, 30, 20}};
  for (const auto& c : corners) {
    ResetGraphics();
    SetFillStyle(kSolidFill, 4);
    Bar(c[0], c[1], c[2], c[3]);
    EXPECT_EQ(Extent(), (Box{10, 20, 30, 40})) << c[0] << "," << c[1] << "," << c[2] << "," << c[3];
    EXPECT_EQ(Count(4), 21 * 21);
  }
  ResetGraphics();
  SetFillStyle(kSolidFill, 3);
  Bar(-50, 340, 5, 400);
  EXPECT_EQ(Extent(), (Box{0, 340, 5, 349}));
  Bar(700, 0, 800, 10);
  EXPECT_EQ(Count(3), 6 * 10);
}

TEST_F(RasterTest, HatchBarsOfAnyStartAndWidthKeepTheGridInStepWithTheScreen) {
  for (const auto& [x1, x2] : {std::pair{0, 639}, std::pair{1, 16}, std::pair{3, 40},
                               std::pair{5, 9}, std::pair{7, 7}, std::pair{2, 19}}) {
    SCOPED_TRACE(std::to_string(x1) + ".." + std::to_string(x2));
    SetFillStyle(kSolidFill, 14);
    Bar(0, 0, 639, 7);
    SetFillStyle(kHatchFill, 9);
    Bar(x1, 1, x2, 6);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 640; ++x) {
        const bool inside = x >= x1 && x <= x2 && y >= 1 && y <= 6;
        const int want = !inside ? 14 : (y % 4 == 0 || x % 4 == 0) ? 9 : 0;
        ASSERT_EQ(GetPixel(x, y), want) << x << "," << y;
      }
    }
  }
}

TEST_F(RasterTest, HatchIsAGridOfFillColourOverBlack) {
  SetFillStyle(kSolidFill, 14);
  Bar(0, 0, 639, 349);
  SetFillStyle(kHatchFill, 1);
  Bar(0, 0, 639, 349);
  int lit = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const int px = GetPixel(x, y);
      ASSERT_TRUE(px == 0 || px == 1) << x << "," << y;
      lit += px == 1;
    }
  }
  // Whole lines in both directions, with black between them.
  for (int i = 0; i < 640; ++i) EXPECT_EQ(GetPixel(i, 0), 1);
  for (int i = 0; i < 350; ++i) EXPECT_EQ(GetPixel(0, i), 1);
  EXPECT_GT(lit, 16 * 2);
  EXPECT_LT(lit, 16 * 16 / 2);
}

TEST_F(RasterTest, LinesAndRectanglesAreThinOutlines) {
  SetColor(1);
  Line(257, 330, 257, 20);
  for (int y = 20; y <= 330; ++y) EXPECT_EQ(GetPixel(257, y), 1);
  EXPECT_EQ(Count(1), 311);

  ResetGraphics();
  SetColor(2);
  Line(10, 10, 20, 15);  // shallow: one pixel per column, both ends included
  EXPECT_EQ(Count(2), 11);
  EXPECT_EQ(GetPixel(10, 10), 2);
  EXPECT_EQ(GetPixel(20, 15), 2);

  ResetGraphics();
  SetColor(15);
  Rectangle(622, 225, 18, 105);
  EXPECT_EQ(Extent(), (Box{18, 105, 622, 225}));
  EXPECT_EQ(Count(15), 2 * 605 + 2 * 119);
  EXPECT_EQ(GetPixel(100, 150), 0);

  ResetGraphics();
  SetColor(5);
  Line(-100, -100, 10, 10);  // clipped to its visible part
  EXPECT_EQ(Extent(), (Box{0, 0, 10, 10}));
}

// The point arcs along both board edges: vertical radius 17 * 0.775 = 13, so each arc touches
// the edge in its middle and never crosses it, and it spans exactly its 35-pixel slot.
TEST_F(RasterTest, PointArcsTouchTheBoardEdgeAndFillTheirSlot) {
  struct Row {
    int centre_y, start, end, edge_y;
  };
  for (const Row row : {Row{317, 180, 360, 330}, Row{33, 0, 180, 20}}) {
    for (int s = 1; s <= 12; ++s) {
      const int x = 35 * s + 30;
      ResetGraphics();
      SetColor(1);
      Arc(x, row.centre_y, row.start, row.end, 17);
      const int lo = std::min(row.centre_y, row.edge_y);
      const int hi = std::max(row.centre_y, row.edge_y);
      EXPECT_EQ(Extent(), (Box{35 * s + 13, lo, 35 * s + 47, hi})) << "slot " << s;
      EXPECT_EQ(GetPixel(x, row.edge_y), 1);
      EXPECT_EQ(GetPixel(x - 17, row.centre_y), 1);
      EXPECT_EQ(GetPixel(x + 17, row.centre_y), 1);
    }
  }
  // Neighbours meet: the last pixel of one slot and the first of the next are both drawn.
  ResetGraphics();
  SetColor(1);
  for (int s = 1; s <= 12; ++s) Arc(35 * s + 30, 317, 180, 360, 17);
  for (int x = 48; x <= 467; ++x)
    EXPECT_EQ(GetPixel(x, 317) == 1, (x - 48) % 35 == 0 || (x - 48) % 35 == 34) << x;
  EXPECT_EQ(GetPixel(257, 317), 1);
  EXPECT_EQ(GetPixel(258, 317), 1);
}

TEST_F(RasterTest, HalfArcsMakeTheWholeEllipse) {
  struct Shape {
    int rx, ry;
  };
  for (const Shape e :
       {Shape{17, 13}, Shape{14, 7}, Shape{200, 100}, Shape{3, 0}, Shape{0, 4}, Shape{1, 1}}) {
    ResetGraphics();
    SetColor(9);
    Ellipse(320, 175, 0, 360, e.rx, e.ry);
    const std::vector<uint8_t> whole(TheScreen().pixels.begin(), TheScreen().pixels.end());
    ResetGraphics();
    SetColor(9);
    Ellipse(320, 175, 180, 360, e.rx, e.ry);
    Ellipse(320, 175, 0, 180, e.rx, e.ry);
    const std::vector<uint8_t> halves(TheScreen().pixels.begin(), TheScreen().pixels.end());
    EXPECT_EQ(whole, halves) << e.rx << "x" << e.ry;
    EXPECT_EQ(Extent(), (Box{320 - e.rx, 175 - e.ry, 320 + e.rx, 175 + e.ry}));
  }
  // A quarter reaches both of its ends and stays in its quarter.
  ResetGraphics();
  SetColor(2);
  Ellipse(100, 100, 0, 90, 20, 10);
  EXPECT_EQ(Extent(), (Box{100, 90, 120, 100}));
  EXPECT_EQ(GetPixel(120, 100), 2);
  EXPECT_EQ(GetPixel(100, 90), 2);
}

TEST_F(RasterTest, CheckerIsSymmetricAndCoversItsBox) {
  SetFillStyle(kSolidFill, 7);
  Bar(0, 0, 639, 349);
  DrawChecker(100, 200, 12, 4);
  EXPECT_EQ(Extent(7), (Box{86, 193, 114, 212}));
  for (int y = 190; y <= 215; ++y) {
    for (int d = 0; d <= 16; ++d)
      ASSERT_EQ(GetPixel(100 - d, y), GetPixel(100 + d, y)) << d << "," << y;
  }
  EXPECT_EQ(GetPixel(100, 200), 12);
  EXPECT_EQ(GetPixel(100, 193), 0);  // the outline's top
  EXPECT_EQ(GetPixel(86, 200), 0);
  EXPECT_EQ(GetPixel(100, 212), 4);  // bottom of the rim
  EXPECT_EQ(GetPixel(86, 205), 4);   // the rim's ends run down the sides

  // The fill covers its own outline: an outline drawn over it adds no pixel outside.
  ResetGraphics();
  SetFillStyle(kSolidFill, 12);
  FillEllipse(300, 100, 14, 7);
  const int filled = Count(12);
  SetColor(1);
  Ellipse(300, 100, 0, 360, 14, 7);
  EXPECT_EQ(Count(12) + Count(1), filled);
  EXPECT_GT(Count(12), 0);
}

// A slot of the bottom row as the board shows it: grey field, blue frame and arc, a red point
// number under the edge, then a stack of one or two checkers, then the erase of the stack.
TEST_F(RasterTest, FloodFillRemovesTheEdgeCheckerButNotArcOrNumber) {
  for (const int count : {1, 2}) {
    for (const int row : {1, 2}) {
      ResetGraphics();
      SetFillStyle(kSolidFill, 3);
      Bar(0, 0, 639, 349);
      SetFillStyle(kSolidFill, 7);
      Bar(30, 20, 485, 330);
      SetColor(1);
      Rectangle(30, 20, 485, 330);
      const int x = 100;
      SetColor(1);
      if (row == 1) {
        Arc(x, 317, 180, 360, 17);
        Arc(x - 35, 317, 180, 360, 17);
        Arc(x + 35, 317, 180, 360, 17);
      } else {
        Arc(x, 33, 0, 180, 17);
        Arc(x - 35, 33, 0, 180, 17);
        Arc(x + 35, 33, 0, 180, 17);
      }
      const int number_y = row == 1 ? 331 : 11;
      for (int dy = 0; dy < 8; ++dy) {
        for (int dx = -4; dx <= 3; dx += 2) PutPixel(x + dx, number_y + dy, 4);
      }
      const std::vector<uint8_t> board(TheScreen().pixels.begin(), TheScreen().pixels.end());

      for (int n = count; n >= 1; --n) {
        const int y = row == 1 ? 327 - 15 * (count + 1 - n) : 20 + 15 * n;
        DrawChecker(x, y, 12, 4);
      }
      SetFillStyle(kSolidFill, 7);
      if (row == 1) {
        Bar(x + 17, 305 - 15 * (count + 1), x - 17, 305);
        FloodFill(x, 315, 7);
      } else {
        Bar(x + 17, 45, x - 17, 20 + 15 * (count + 1));
        FloodFill(x, 35, 7);
      }
      const std::vector<uint8_t> erased(TheScreen().pixels.begin(), TheScreen().pixels.end());
      EXPECT_EQ(erased, board) << "row " << row << ", " << count << " checkers";
      EXPECT_EQ(Count(12), 0);
    }
  }
}

TEST_F(RasterTest, FloodFillStaysInsideAThinDiagonalBorder) {
  SetColor(1);
  Line(100, 50, 150, 100);
  Line(150, 100, 100, 150);
  Line(100, 150, 50, 100);
  Line(50, 100, 100, 50);
  SetFillStyle(kSolidFill, 14);
  FloodFill(100, 100, 1);
  EXPECT_EQ(Extent(), (Box{50, 50, 150, 150}));
  EXPECT_EQ(GetPixel(100, 100), 14);
  EXPECT_EQ(GetPixel(60, 60), 0);

  // A seed on the border does nothing.
  const uint64_t before = TheScreen().version;
  FloodFill(100, 50, 1);
  EXPECT_EQ(TheScreen().version, before);
}

TEST_F(RasterTest, FloodFillEndsWhenItPaintsTheBorderColour) {
  // Solid fill in the border colour, then a hatch that paints black over a black border:
  // both must fill the region once and stop.
  SetColor(4);
  Rectangle(10, 10, 40, 30);
  SetFillStyle(kSolidFill, 4);
  FloodFill(20, 20, 4);
  EXPECT_EQ(Count(4), 31 * 21);
  EXPECT_EQ(Extent(), (Box{10, 10, 40, 30}));

  ResetGraphics();
  SetFillStyle(kSolidFill, 9);
  Bar(0, 0, 639, 349);
  SetFillStyle(kHatchFill, 2);
  FloodFill(5, 5, 0);  // the whole screen is the region
  EXPECT_EQ(Count(9), 0);
  EXPECT_EQ(GetPixel(0, 0), 2);
  EXPECT_EQ(GetPixel(1, 1), 0);
}

TEST_F(RasterTest, ImagesRoundTripAndClip) {
  EXPECT_EQ(ImageSize(10, 100, 630, 230), 4u + 621u * 131u);
  EXPECT_EQ(ImageSize(630, 230, 10, 100), ImageSize(10, 100, 630, 230));

  SetColor(5);
  for (int i = 0; i < 640; i += 3) Line(i, 0, 639 - i, 349);
  const std::vector<uint8_t> before(TheScreen().pixels.begin(), TheScreen().pixels.end());
  std::vector<uint8_t> saved(ImageSize(10, 100, 630, 230));
  GetImage(10, 100, 630, 230, saved.data());
  SetFillStyle(kSolidFill, 4);
  Bar(10, 100, 630, 230);
  PutImage(10, 100, saved.data());
  EXPECT_EQ(std::vector<uint8_t>(TheScreen().pixels.begin(), TheScreen().pixels.end()), before);

  // A rectangle hanging off the screen: the outside reads as black and is not written back.
  ResetGraphics();
  SetFillStyle(kSolidFill, 6);
  Bar(630, 340, 639, 349);
  std::vector<uint8_t> corner(ImageSize(630, 340, 649, 359));
  GetImage(630, 340, 649, 359, corner.data());
  EXPECT_EQ(corner[4], 6);
  EXPECT_EQ(corner.back(), 0);
  ResetGraphics();
  PutImage(-5, -5, corner.data());
  EXPECT_EQ(Extent(), (Box{0, 0, 4, 4}));
  PutImage(635, 345, corner.data());
  EXPECT_EQ(GetPixel(639, 349), 6);
}

TEST_F(RasterTest, EachDrawingBumpsTheVersionOnceAndOnlyWhenItDraws) {
  std::vector<uint8_t> image(ImageSize(0, 0, 9, 9));
  GetImage(0, 0, 9, 9, image.data());
  struct Op {
    std::string name;
    std::function<void()> on_screen;
    std::function<void()> off_screen;
  };
  const std::vector<Op> ops = {
      {"Line", [] { Line(0, 0, 100, 50); }, [] { Line(-10, -10, -1, -5); }},
      {"Rectangle", [] { Rectangle(5, 5, 50, 50); }, [] { Rectangle(700, 5, 800, 50); }},
      {"Arc", [] { Arc(100, 100, 0, 180, 17); }, [] { Arc(100, -50, 0, 360, 17); }},
      {"Ellipse", [] { Ellipse(100, 100, 0, 360, 14, 7); }, [] { Ellipse(-30, 0, 0, 360, 14, 7); }},
      {"FillEllipse", [] { FillEllipse(100, 100, 14, 7); }, [] { FillEllipse(0, 400, 14, 7); }},
      {"FloodFill", [] { FloodFill(300, 300, 15); }, [] { FloodFill(-1, 0, 15); }},
      {"PutImage", [&] { PutImage(0, 0, image.data()); }, [&] { PutImage(640, 0, image.data()); }},
  };
  for (const Op& op : ops) {
    uint64_t v = TheScreen().version;
    op.on_screen();
    EXPECT_EQ(TheScreen().version, v + 1) << op.name;
    v = TheScreen().version;
    op.off_screen();
    EXPECT_EQ(TheScreen().version, v) << op.name;
  }
}

TEST_F(RasterTest, KeptDrawingStampsWhatTheDrawingWouldEvenAtTheEdges) {
  auto draw = [](int x, int y) {
    SetColor(5);
    Ellipse(x, y, 0, 360, 14, 7);
    SetColor(2);
    Line(x - 9, y + 3, x + 11, y - 4);
  };
  KeptDrawing kept;
  ASSERT_TRUE(kept.Record(320, 175, draw));
  ResetGraphics();
  const auto blank = TheScreen().pixels;
  for (const auto& [x, y] : {std::pair{100, 100}, std::pair{3, 2}, std::pair{636, 348}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    ResetGraphics();
    draw(x, y);
    const auto direct = TheScreen().pixels;
    ResetGraphics();
    const uint64_t version = TheScreen().version;
    kept.Stamp(x, y);
    EXPECT_EQ(TheScreen().pixels, direct);
    EXPECT_GT(TheScreen().version, version);
    // Covered in the ground's colour, the screen is bare again; stamped by rows, only the
    // rows asked for come back.
    kept.Cover(x, y, 0);
    EXPECT_EQ(TheScreen().pixels, blank);
    kept.StampRows(x, y, y - 1, y + 2);
    for (int py = 0; py < kScreenHeight; ++py) {
      const bool asked = py >= y - 1 && py <= y + 2;
      for (int px = std::max(x - 16, 0); px <= std::min(x + 16, kScreenWidth - 1); ++px) {
        const int i = py * kScreenWidth + px;
        ASSERT_EQ(TheScreen().pixels[i], asked ? direct[i] : blank[i]) << px << "," << py;
      }
    }
  }
  // Cut at the edge while recorded: not kept.
  EXPECT_FALSE(kept.Record(2, 2, draw));
}

TEST_F(RasterTest, KeptScreenShowsAndLeavesWhatDrawingAnewWould) {
  WatchedArea forgotten(10, 10, 20, 20);
  WatchedArea covered(300, 300, 310, 310);
  // Paints every pixel; forgets one area and draws in it again; leaves other styles behind.
  auto draw = [&forgotten] {
    SetFillStyle(kSolidFill, 2);
    Bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    SetColor(4);
    Line(0, 0, 100, 50);
    forgotten.Forget();
    SetColor(9);
    Line(15, 11, 16, 13);
    SetFillStyle(kSolidFill, 6);
  };
  struct Outcome {
    std::array<uint8_t, kScreenWidth * kScreenHeight> pixels;
    std::vector<int> extents;
    bool operator==(const Outcome&) const = default;
  };
  // Over other pixels, with `colour` going in; what comes after uses the style left behind.
  auto play = [&](int colour, const std::function<void()>& paint) {
    SetFillStyle(kSolidFill, 5);
    Bar(50, 50, 400, 300);
    SetColor(colour);
    const uint64_t version = TheScreen().version;
    paint();
    EXPECT_GT(TheScreen().version, version);
    Outcome o;
    for (const WatchedArea* a : {&forgotten, &covered}) {
      o.extents.insert(o.extents.end(), {a->drawn(), a->left(), a->top(), a->right(), a->bottom()});
    }
    Line(0, 349, 639, 0);
    Bar(200, 200, 260, 240);
    o.pixels = TheScreen().pixels;
    return o;
  };
  KeptScreen screen;
  const Outcome anew = play(4, draw);
  EXPECT_EQ(play(4, [&] { screen.Draw(draw); }), anew);  // drawn, and kept
  EXPECT_TRUE(screen.kept());
  EXPECT_EQ(play(4, [&] { screen.Draw(draw); }), anew);           // copied
  EXPECT_EQ(play(1, [&] { screen.Draw(draw); }), play(1, draw));  // another colour going in

  // A drawing that leaves pixels alone shows the old ones there and is never kept.
  KeptScreen part;
  auto corner = [] { Bar(0, 0, 99, 99); };
  const Outcome corner_anew = play(4, corner);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(play(4, [&] { part.Draw(corner); }), corner_anew);
    EXPECT_FALSE(part.kept());
  }
}

TEST_F(RasterTest, WatchedAreaLearnsWhereAnyOperationDrew) {
  WatchedArea area(100, 100, 199, 149);
  EXPECT_TRUE(area.drawn());  // new: unknown, so drawn over whole
  area.Forget();
  SetColor(3);
  Line(0, 120, 150, 120);
  Line(300, 0, 300, 349);  // beside it
  ASSERT_TRUE(area.drawn());
  EXPECT_EQ(std::vector<int>({area.left(), area.top(), area.right(), area.bottom()}),
            std::vector<int>({100, 120, 150, 120}));
  area.Forget();
  SetFillStyle(kSolidFill, 7);
  FloodFill(10, 10, 3);  // the fill runs round the line and through the area
  EXPECT_TRUE(area.drawn());
  area.Forget();
  ResetGraphics();
  EXPECT_TRUE(area.drawn());
}

TEST_F(RasterTest, AFillFromAKnownSeedOverOtherPixelsIsDoneAfresh) {
  // The same seed and border twice over the same pixels, then with one pixel of the ring
  // changed: the third fill must leak through the gap as a fresh fill does.
  auto box = [] {
    SetFillStyle(kSolidFill, 0);
    Bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    SetColor(7);
    Rectangle(50, 50, 90, 80);
    SetColor(4);
    Line(60, 60, 80, 70);
  };
  for (int round = 0; round < 3; ++round) {
    box();
    if (round == 2) PutPixel(70, 50, 0);
    SetFillStyle(kSolidFill, 7);
    FloodFill(55, 55, 7);
    EXPECT_EQ(GetPixel(70, 65), 7);
    EXPECT_EQ(GetPixel(10, 10), round == 2 ? 7 : 0) << round;
  }
}

// A run of its own: a Graphics, its backend with a key script, and the steps of a scene. Each
// step leans on what the ones before it left in the run: the drawing style, a watched area's
// extent, a key read ahead, the caches.
struct GameRun {
  Graphics graphics;
  HeadlessBackend backend;
  std::vector<std::function<void()>> steps;

  explicit GameRun(std::vector<KeyCode> keys) {
    Use();
    SetBackend(&backend);
    ResetGraphics();
    backend.keys.assign(keys.begin(), keys.end());
  }
  void Use() { SetGraphics(&graphics); }
};

// Every step of `run` draws something the others' leftovers would change.
void AddScene(GameRun& run, int ink, int hatch, int font, int direction) {
  auto area = std::make_shared<std::optional<WatchedArea>>();
  auto kept = std::make_shared<KeptDrawing>();
  run.steps = {
      [=] {
        area->emplace(100, 100, 199, 149);
        (*area)->Forget();
        SetColor(ink);
        SetFillStyle(kHatchFill, hatch);
        SetTextStyle(font, direction, 2);
      },
      [=] {
        Bar(90 + 10 * ink, 90, 160 + 10 * ink, 130);  // into the area
        Line(0, ink, 639, 349 - ink);
      },
      [=] {
        OutTextXY(20 + 30 * ink, 60, "Zemmat 36");
        Arc(300, 200 + ink, 0, 180, 17);
      },
      [] { ReadKey(); },
      [=] {
        // What was drawn into the area, and nothing else, is painted over.
        if ((*area)->drawn()) {
          SetFillStyle(kSolidFill, 6);
          Bar((*area)->left(), (*area)->top(), (*area)->right(), (*area)->bottom());
          (*area)->Forget();
        }
        SetColor(0);
        Rectangle(400, 150, 500, 250);
        SetFillStyle(kSolidFill, hatch);
        FloodFill(450, 200, 0);
      },
      [=] {
        // The key read here tells where the dot goes: a key read ahead elsewhere would move it.
        PutPixel(ReadKey(), 300, 14);
        kept->Record(320, 175, [](int x, int y) {
          SetColor(13);
          Ellipse(x, y, 0, 360, 14, 7);
        });
        kept->Stamp(520, 300 + ink);
        Line(0, 340, 639, 340 - ink);  // in the ink of step 1
      },
  };
}

TEST_F(RasterTest, TwoGraphicsDrawnInTurnDrawWhatEachDrawsAlone) {
  // One reads an extended key, whose scan code waits for its next read; the other a plain key
  // each time.
  const std::vector<KeyCode> keys_a = {KeyCode(kExtendedKey | scan::kF1), 'x'};
  const std::vector<KeyCode> keys_b = {'a', 'b'};
  auto scene_a = [](GameRun& r) { AddScene(r, 4, 2, kTriplexFont, kHorizDir); };
  auto scene_b = [](GameRun& r) { AddScene(r, 9, 5, kDefaultFont, kVertDir); };

  GameRun alone_a(keys_a);
  scene_a(alone_a);
  for (auto& step : alone_a.steps) step();
  GameRun alone_b(keys_b);
  scene_b(alone_b);
  for (auto& step : alone_b.steps) step();

  GameRun a(keys_a);
  scene_a(a);
  GameRun b(keys_b);
  scene_b(b);
  for (std::size_t i = 0; i < a.steps.size(); ++i) {
    a.Use();
    a.steps[i]();
    b.Use();
    b.steps[i]();
  }
  SetGraphics(&graphics.graphics());

  for (const auto& [together, alone] : {std::pair{&a, &alone_a}, std::pair{&b, &alone_b}}) {
    EXPECT_TRUE(together->graphics.screen().pixels == alone->graphics.screen().pixels);
    EXPECT_EQ(together->graphics.screen().version, alone->graphics.screen().version);
    EXPECT_EQ(together->backend.presents, alone->backend.presents);
  }
  // The scenes differ, so the comparison could have failed.
  EXPECT_FALSE(a.graphics.screen().pixels == b.graphics.screen().pixels);
}

// The state the recorder's guard must hand back, and what draws with it afterwards.
void SetOddStyle() {
  SetColor(3);
  SetFillStyle(kHatchFill, 5);
  SetTextStyle(kGothicFont, kVertDir, 2);
}
void DrawWithStyle() {
  Line(10, 10, 200, 60);
  Bar(30, 100, 90, 160);
  OutTextXY(300, 20, "Zm");
}

TEST_F(RasterTest, RecordingPutsBackTheTargetAndStyleItFoundHoweverItEnds) {
  std::array<uint8_t, kScreenWidth * kScreenHeight> want;
  {
    ScopedGraphics fresh;
    SetOddStyle();
    DrawWithStyle();
    want = TheScreen().pixels;
  }
  auto restyle = [](int x, int y) {
    SetColor(12);
    SetFillStyle(kSolidFill, 10);
    SetTextStyle(kDefaultFont, kHorizDir, 3);
    Bar(x - 20, y - 20, x + 20, y + 20);
  };
  KeptDrawing kept;
  SetOddStyle();
  ASSERT_TRUE(kept.Record(320, 175, restyle));
  DrawWithStyle();  // on the screen, in the style found, and nothing recorded shows
  EXPECT_TRUE(TheScreen().pixels == want);

  // A drawing that throws: the same, and its pixels do not reach the next recording.
  ResetGraphics();
  SetOddStyle();
  EXPECT_THROW(kept.Record(320, 175,
                           [&](int x, int y) {
                             restyle(x, y);
                             throw ScriptEnd{};
                           }),
               ScriptEnd);
  DrawWithStyle();
  EXPECT_TRUE(TheScreen().pixels == want);
  ASSERT_TRUE(kept.Record(320, 175, [](int x, int y) { PutPixel(x, y, 2); }));
  ResetGraphics();
  kept.Stamp(100, 100);
  EXPECT_EQ(Count(2), 1);
  EXPECT_EQ(Count(0), kScreenWidth * kScreenHeight - 1);
}

TEST_F(RasterTest, ARecordingInsideARecordingKeepsBoth) {
  // A die: its box, then a kept digit stamped on it, as the dice and the kept texts do.
  KeptDrawing digit;
  auto draw_digit = [](int x, int y) {
    SetColor(14);
    Line(x, y, x + 10, y + 15);
  };
  auto die = [&](int x, int y) {
    SetFillStyle(kSolidFill, 1);
    Bar(x, y, x + 30, y + 25);
    if (!digit.kept() && !digit.Record(x + 10, y + 3, draw_digit)) draw_digit(x + 10, y + 3);
    digit.Stamp(x + 10, y + 3);
    SetColor(4);
    Line(x, y + 25, x + 30, y);
  };
  die(100, 100);
  const auto direct = TheScreen().pixels;
  ResetGraphics();
  KeptDrawing kept_die;
  digit = KeptDrawing{};
  ASSERT_TRUE(kept_die.Record(300, 150, die));
  EXPECT_TRUE(digit.kept());
  EXPECT_EQ(Count(0), kScreenWidth * kScreenHeight);  // recorded, not drawn
  kept_die.Stamp(100, 100);
  EXPECT_TRUE(TheScreen().pixels == direct);
}

TEST_F(RasterTest, AKeptScreenCutShortIsNotKeptAndLeavesNoHoles) {
  SetFillStyle(kSolidFill, 5);
  Bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  KeptScreen screen;
  auto whole = [](bool stop) {
    SetFillStyle(kSolidFill, 2);
    Bar(0, 0, kScreenWidth - 1, 99);
    if (stop) throw ScriptEnd{};
    Bar(0, 100, kScreenWidth - 1, kScreenHeight - 1);
  };
  EXPECT_THROW(screen.Draw([&] { whole(true); }), ScriptEnd);
  EXPECT_FALSE(screen.kept());
  EXPECT_EQ(Count(2), kScreenWidth * 100);
  EXPECT_EQ(Count(5), kScreenWidth * (kScreenHeight - 100));
  screen.Draw([&] { whole(false); });  // kept when it comes to its end
  EXPECT_TRUE(screen.kept());
}

}  // namespace
}  // namespace zm
