#pragma once

// The theme's picture and sound slots by name: the numbers the code passes to
// Theme::getImage and Theme::getSound, each named once after what it shows or
// plays (kThemeAssetTable says which file fills it and which screen's group
// loads it). Slots run from 0 to kThemeSlotCount - 1; images and sounds share
// the one range. A menu label's lit picture is the slot after it, and a sound
// with an "Alt" twin plays the twin while the "original sounds" preference is
// on; kNoAlternateSound marks a sound without one. Plain numbers and nothing
// else, so the model can name its sounds without loading any.

// The loading screen.
constexpr int kImageLoadingFrame = 0;
constexpr int kImageLoadingBar = 1;

// The main menu.
constexpr int kImageMenuBackdrop = 2;
constexpr int kImageMenuColumnLine = 3;
constexpr int kImageSilverWindow = 4;
constexpr int kImageGradientLine = 5;
constexpr int kImageBlackCorner = 6;
constexpr int kImageCheeseIcon = 7;
constexpr int kImageGearButton = 9;
constexpr int kImageGearButtonLit = 10;
constexpr int kImageMenuPanel = 11;
constexpr int kImageMenuHighlighter = 12;
constexpr int kImageStartGameLabel = 13;
constexpr int kImageArrow = 17;
constexpr int kImageArrowLit = 18;
constexpr int kImageSinglePlayerLabel = 19;
constexpr int kImageMultiPlayerLabel = 21;
constexpr int kImageSingleGameLabel = 23;
constexpr int kImageSpiderLabel = 25;
constexpr int kImageArmageddonLabel = 27;
constexpr int kImagePuzzleLabel = 29;
constexpr int kImageJourneyLabel = 31;
constexpr int kImageTournamentLabel = 33;
constexpr int kImageChildLabel = 35;
constexpr int kImageEasyLabel = 37;
constexpr int kImageMediumLabel = 39;
constexpr int kImageHardLabel = 41;
constexpr int kImageEvilLabel = 43;
constexpr int kImageCustomLabel = 45;
constexpr int kImageEditLabel = 47;

// The score box frame of the menus and the preference pages.
constexpr int kImageScoreBoxCorner = 49;
constexpr int kImageScoreBoxTopEdge = 50;
constexpr int kImageScoreBoxSideEdge = 51;
constexpr int kImageScoreBoxMiddle = 52;

// Dialogs, preferences and the widget kit.
constexpr int kImageDialogBackdrop = 53;
constexpr int kImageCheckboxChecked = 54;
constexpr int kImageCheckboxEmpty = 55;
constexpr int kImagePrefsHeader = 56;
constexpr int kImageShortTabBack = 59;
constexpr int kImageShortTabFront = 60;
constexpr int kImageAppIcon = 61;
constexpr int kImageRadioChecked = 62;
constexpr int kImageRadioEmpty = 63;
constexpr int kImageAppearanceWindow = 68;
constexpr int kImageScrollArrow = 69;
constexpr int kImageScrollTrough = 70;
constexpr int kImageScrollBall = 71;
constexpr int kImageCross = 72;

// The game screen and the puzzle editor.
constexpr int kImageBoardBackdrop = 75;
constexpr int kImageFrameEdge = 76;
constexpr int kImageFrameCorner = 77;
constexpr int kImageScoreTitle = 79;
constexpr int kImageScoreWindow = 80;
constexpr int kImageLogo = 81;
constexpr int kImageDangerTitle = 82;
constexpr int kImageDangerMeter = 83;
constexpr int kImageDangerMeterBar = 84;
constexpr int kImageDangerMeterBorder = 85;
constexpr int kImageCannonBarrel = 86;
constexpr int kImageRobot = 87;
constexpr int kImageGlobeGlass = 88;
constexpr int kImageCannonGlass = 89;
constexpr int kImageCannonWindow = 90;
constexpr int kImageDeadzoneBlocks = 91;
constexpr int kImageDeadzoneBar = 92;
constexpr int kImageGlobe = 93;
constexpr int kImagePressPlate = 94;
constexpr int kImagePressScrew = 95;

// The push button's end cap and middle piece, at rest, under the pointer and
// pressed.
constexpr int kImageButtonEnd = 96;
constexpr int kImageButtonMiddle = 97;
constexpr int kImageButtonEndLit = 98;
constexpr int kImageButtonMiddleLit = 99;
constexpr int kImageButtonEndPressed = 100;
constexpr int kImageButtonMiddlePressed = 101;

// The number spinner.
constexpr int kImageSpinnerEnd = 102;
constexpr int kImageSpinnerMiddle = 103;
constexpr int kImageSpinnerUp = 104;
constexpr int kImageSpinnerUpLit = 105;
constexpr int kImageSpinnerDown = 106;
constexpr int kImageSpinnerDownLit = 107;

constexpr int kImagePaused = 108;
constexpr int kImageBonusPanel = 109;
constexpr int kImageTextBoxEnd = 110;
constexpr int kImageTextBoxMiddle = 111;
constexpr int kImageWebBackdrop = 113;
constexpr int kImageWeb = 114;
constexpr int kImageTournamentHeader = 115;
constexpr int kImagePieceSheet = 116;
constexpr int kImageWebIcon = 118;
constexpr int kImageCannonIcon = 119;
constexpr int kImageCornerWeb = 120;
constexpr int kImageRocks = 121;
constexpr int kImageSmoke = 122;
constexpr int kImageSpark = 123;
constexpr int kImagePuff = 124;

// The dialog frame's nine pieces, row by row from the top left.
constexpr int kImageDialogTopLeft = 125;
constexpr int kImageDialogTop = 126;
constexpr int kImageDialogTopRight = 127;
constexpr int kImageDialogLeft = 128;
constexpr int kImageDialogCentre = 129;
constexpr int kImageDialogRight = 130;
constexpr int kImageDialogBottomLeft = 131;
constexpr int kImageDialogBottom = 132;
constexpr int kImageDialogBottomRight = 133;

constexpr int kImageMarker = 166;
constexpr int kImageEraser = 167;

// Sounds.
constexpr int kSoundPrefire = 134;
constexpr int kSoundFire = 135;
constexpr int kSoundTransport = 136;
constexpr int kSoundStick = 137;
constexpr int kSoundBounce = 138;
constexpr int kSoundDrill = 139;
constexpr int kSoundGong = 140;
constexpr int kSoundPlease = 141;
constexpr int kSoundFirework = 142;
constexpr int kSoundFireworkOther = 143;
constexpr int kSoundStoneRumble = 144;
constexpr int kSoundStoneExplode = 145;
constexpr int kSoundRowbuilder = 146;
constexpr int kSoundFanfareFull = 147;
constexpr int kSoundFanfareShort = 148;
constexpr int kSoundFanfareClear = 149;
constexpr int kSoundFanfareBonus = 150;
constexpr int kSoundLoss = 151;
constexpr int kSoundWeb = 152;
constexpr int kSoundSpiderMove = 153;
constexpr int kSoundFireAlt = 154;
constexpr int kSoundTransportAlt = 155;
constexpr int kSoundStickAlt = 156;
constexpr int kSoundBounceAlt = 157;
constexpr int kSoundDrillAlt = 158;
constexpr int kSoundRowbuilderAlt = 159;
constexpr int kSoundGongAlt = 160;
constexpr int kSoundFanfareFullAlt = 161;
constexpr int kSoundFanfareShortAlt = 162;
constexpr int kSoundFanfareClearAlt = 163;
constexpr int kSoundFanfareBonusAlt = 164;
constexpr int kSoundLossAlt = 165;
constexpr int kNoAlternateSound = -1;
