/*
 * Computes the about picture and the tray icon in code, with no image files. For the about
 * picture, AboutScene answers one question, the colour at a point, by testing shapes from front to
 * back; AboutPicture asks it four times per pixel and averages. The shape tests take fractional
 * coordinates with y growing downwards. The tray icon is read from a small character map instead.
 */
#include "server/artwork.h"

#include <array>
#include <cmath>

namespace tarvolino {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Point {
    double x, y;
};

bool InCircle(Point p, Point centre, double radius)
{
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    return dx * dx + dy * dy <= radius * radius;
}

// A five-pointed star, point up, its ten corners worked out once.
struct Star {
    Star() = default;
    Star(Point c, double o) : centre(c), outer(o)
    {
        // Even corners lie on the outer circle and odd ones on the inner. The angle starts at -90
        // degrees, which is up because y grows downwards, and advances 36 degrees per corner.
        for (int i = 0; i < 10; ++i) {
            const double radius = i % 2 == 0 ? outer : outer * 0.382;
            const double angle = -kPi / 2 + i * kPi / 5;
            corners[static_cast<std::size_t>(i)] = {centre.x + radius * std::cos(angle),
                                                    centre.y + radius * std::sin(angle)};
        }
    }
    Point centre{};
    double outer = 0;
    std::array<Point, 10> corners{};
};

// Even-odd test against the corners; points off the star's circle are out at once.
bool InStar(Point p, const Star& star)
{
    if (!InCircle(p, star.centre, star.outer + 0.5)) return false;
    bool inside = false;
    // j trails i by one and starts at the last corner, so the closing edge is tested too.
    for (std::size_t i = 0, j = star.corners.size() - 1; i < star.corners.size(); j = i++) {
        const Point a = star.corners[i], b = star.corners[j];
        // An edge counts when its ends lie on different sides of the point's height. That also
        // skips level edges, so the division by b.y - a.y is never by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// A euro sign: an open ring and two bars reaching out to the left.
bool InEuroSign(Point p, Point centre, double radius)
{
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    const double angle = std::atan2(dy, dx);
    // Angles within 40 degrees of the rightward direction are left out, which opens the ring on
    // its right side.
    const bool ring = distance <= radius && distance >= radius * 0.72 && std::abs(angle) > kPi / 4.5;
    const double bar = radius * 0.15;
    const double left = centre.x - radius * 1.2, right = centre.x + radius * 0.35;
    // The bars lean a little, as the sign does.
    const double shift = (centre.y - p.y) * 0.25;
    const bool in_x = p.x >= left + shift && p.x <= right + shift;
    const bool upper = in_x && std::abs(p.y - (centre.y - radius * 0.2)) <= bar / 2 + 1.5;
    const bool lower = in_x && std::abs(p.y - (centre.y + radius * 0.2)) <= bar / 2 + 1.5;
    return ring || upper || lower;
}

TColor Mix(TColor a, TColor b, double t)
{
    // t = 0 gives a and t = 1 gives b; going from 255 to 0 with t = 0.25 gives 191.
    auto channel = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return RGBColor(channel(RedOf(a), RedOf(b)), channel(GreenOf(a), GreenOf(b)), channel(BlueOf(a), BlueOf(b)));
}

constexpr TColor kGold = RGBColor(255, 204, 0);
constexpr TColor kDeepGold = RGBColor(214, 160, 20);
constexpr TColor kSilver = RGBColor(205, 210, 220);
constexpr TColor kSkyTop = RGBColor(0, 38, 110);
constexpr TColor kSkyBottom = RGBColor(40, 110, 200);

TColor Coin(Point p, Point centre, double radius, TColor rim, TColor core)
{
    if (!InCircle(p, centre, radius)) return clBlack;  // not used: callers test first
    // The tests run from the outside in, each relying on the one before. With radius 36 the dark
    // edge lies beyond 33.84, the rim reaches in to 22.32, a dark groove to 20.88, and the core
    // fills the rest.
    if (!InCircle(p, centre, radius * 0.94)) return Mix(rim, clBlack, 0.25);
    if (!InCircle(p, centre, radius * 0.62)) return rim;
    if (!InCircle(p, centre, radius * 0.58)) return Mix(core, clBlack, 0.3);
    return InEuroSign(p, centre, radius * 0.42) ? Mix(core, clBlack, 0.35) : core;
}

constexpr Point kSceneCentre{200.5, 95};

// The ring of twelve stars around the euro sign.
std::array<Star, 12> SceneStars()
{
    std::array<Star, 12> stars;
    for (int i = 0; i < 12; ++i) {
        const double angle = i * kPi / 6;
        // Sine for x and minus cosine for y put star 0 at the top and go clockwise: star 3 is
        // centred at (272.5, 95).
        stars[static_cast<std::size_t>(i)] =
            Star({kSceneCentre.x + 72 * std::sin(angle), kSceneCentre.y - 72 * std::cos(angle)}, 10);
    }
    return stars;
}

TColor AboutScene(Point p, const std::array<Star, 12>& stars)
{
    // The first match wins, so this order is the stacking order: the band covers everything, and
    // the stars lie over the coins.
    if (p.y >= kAboutBandTop) return p.y < kAboutBandTop + 3 ? kDeepGold : clWhite;
    if (InEuroSign(p, kSceneCentre, 44)) return kGold;
    for (const Star& star : stars)
        if (InStar(p, star)) return kGold;
    if (InCircle(p, {68, 128}, 36)) return Coin(p, {68, 128}, 36, kSilver, kGold);
    if (InCircle(p, {338, 66}, 28)) return Coin(p, {338, 66}, 28, kGold, kSilver);
    // p.y is below kAboutBandTop here, so the blend runs from 0 at the top to just under 1.
    return Mix(kSkyTop, kSkyBottom, p.y / kAboutBandTop);
}

}  // namespace

TBitmap AboutPicture()
{
    TBitmap picture(kAboutPictureWidth, kAboutPictureHeight);
    const std::array<Star, 12> stars = SceneStars();
    // Four samples per pixel smooth the edges of the round shapes.
    constexpr double kOffsets[] = {0.25, 0.75};
    for (int y = 0; y < kAboutPictureHeight; ++y)
        for (int x = 0; x < kAboutPictureWidth; ++x) {
            int red = 0, green = 0, blue = 0;
            for (double oy : kOffsets)
                for (double ox : kOffsets) {
                    const TColor c = AboutScene({x + ox, y + oy}, stars);
                    red += RedOf(c);
                    green += GreenOf(c);
                    blue += BlueOf(c);
                }
            // Adding 2 before dividing by 4 rounds to the nearest value: two samples of 255 and
            // two of 0 give 512 / 4 = 128.
            picture.SetPixel(x, y, RGBColor((red + 2) / 4, (green + 2) / 4, (blue + 2) / 4));
        }
    return picture;
}

TBitmap TrayIconPicture()
{
    // One character per pixel: Y is yellow, B is blue, and anything else becomes navy. Each row
    // needs its full 16 characters, as the loop reads them by index.
    static constexpr const char* kRows[16] = {
        "BBBBBBBBBBBBBBBB", "BNNNNNNNNNNNNNNB", "BNNNNNNYYYYYNNNB", "BNNNNNYYYYYYYNNB",
        "BNNNNYYNNNNNYNNB", "BNNNYYNNNNNNNNNB", "BNYYYYYYYYNNNNNB", "BNNNYYNNNNNNNNNB",
        "BNYYYYYYYYNNNNNB", "BNNNYYNNNNNNNNNB", "BNNNNYYNNNNNYNNB", "BNNNNNYYYYYYYNNB",
        "BNNNNNNYYYYYNNNB", "BNNNNNNNNNNNNNNB", "BNNNNNNNNNNNNNNB", "BBBBBBBBBBBBBBBB",
    };
    TBitmap icon(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const char c = kRows[y][x];
            icon.SetPixel(x, y, c == 'Y' ? clYellow : (c == 'B' ? clBlue : clNavy));
        }
    return icon;
}

}  // namespace tarvolino
