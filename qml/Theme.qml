pragma Singleton
import QtQuick

// The one palette, type scale and spacing of the looks. Screens name these, never literals.
QtObject {
    // Colours the app's rules fix.
    readonly property color main: "#8BC34A"          // SkinSettings.MAIN_COLOR
    readonly property color fpcWidget: "#86D27B"     // Settings.FPC_WIDGET_COLOR
    readonly property color waterWidget: "#3FD2E4"   // Settings.WATER_WIDGET_COLOR
    readonly property color white: "#FFFFFF"

    // Palette.
    readonly property color mainDark: "#558B2F"
    readonly property color mainMedium: "#7CB342"
    readonly property color mainLight: "#C5E1A5"
    readonly property color mainPale: "#F1F8E9"
    readonly property color textPrimary: "#212121"
    readonly property color textSecondary: "#616161"
    readonly property color textHint: "#757575"
    readonly property color textDisabled: "#9E9E9E"
    readonly property color divider: "#E0E0E0"
    readonly property color surface: "#FFFFFF"
    readonly property color background: "#FAFAFA"
    readonly property color scrim: "#80000000"       // popups' 0.5 background
    readonly property color toast: "#E6323232"
    readonly property color star: "#FFB300"          // rating marks
    readonly property color vkBlue: "#4A76A8"        // the VK connect button
    readonly property color mainDeep: "#33691E"      // green text on mainPale at 6:1

    // Type.
    readonly property string fontRegular: "RobotoRegular"
    readonly property string fontBold: "RobotoBold"
    readonly property int fontCaption: 13
    readonly property int fontBody: 15
    readonly property int fontSubtitle: 17
    readonly property int fontTitle: 20
    readonly property int fontDisplay: 24

    // Spacing and shapes.
    readonly property int spacingXS: 4
    readonly property int spacingS: 8
    readonly property int spacingM: 16
    readonly property int spacingL: 24
    readonly property int radiusS: 4
    readonly property int radiusM: 8
    readonly property int radiusL: 16
}
