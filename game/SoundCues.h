#pragma once
// Theme sound slots of the game. Where a cue has an alternate, that one plays
// while the "original sounds" preference is on; -1 means there is none.

constexpr int kSoundPrefire = 134;
constexpr int kSoundFire = 135;
constexpr int kSoundFireAlt = 154;
constexpr int kSoundTransport = 136;
constexpr int kSoundTransportAlt = 155;
constexpr int kSoundStick = 137;
constexpr int kSoundStickAlt = 156;
constexpr int kSoundBounce = 138;
constexpr int kSoundBounceAlt = 157;
constexpr int kSoundDrill = 139;
constexpr int kSoundDrillAlt = 158;
constexpr int kSoundGong = 140;
constexpr int kSoundGongAlt = 160;
constexpr int kSoundStoneRumble = 144;
constexpr int kSoundStoneExplode = 145;
constexpr int kSoundRowbuilder = 146;
constexpr int kSoundRowbuilderAlt = 159;
constexpr int kSoundFanfareFull = 147;
constexpr int kSoundFanfareFullAlt = 161;
constexpr int kSoundFanfareShort = 148;
constexpr int kSoundFanfareShortAlt = 162;
constexpr int kSoundLoss = 151;
constexpr int kSoundWeb = 152;
constexpr int kSoundSpiderMove = 153;
constexpr int kSoundLossAlt = 165;
constexpr int kNoAlternateSound = -1;
