#pragma once
// The player's "Vibration" setting (PlayerSettings) at work: a short buzz on a strike and a
// shorter one on a coin, where the device can buzz (the browser's navigator.vibrate). Every buzz
// the setting lets through is traced as "vibrate MS", also where the device cannot buzz, so a
// headless run shows what a phone would have felt.
class Vibration {
public:
    static constexpr int kStrikeMs = 120;
    static constexpr int kCoinMs = 40;

    // Buzzes for `ms` when the setting is on; nothing at all when it is off.
    static void buzz(int ms);
};
