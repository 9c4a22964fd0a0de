#pragma once

// Window sizes and places are given in twips (1/1440 inch); they convert at
// 15 twips per device-independent pixel, rounded to the nearest pixel.
inline constexpr int kTwipsPerPixel = 15;

constexpr int TwipsToPixels(int twips)
{
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
