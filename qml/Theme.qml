pragma Singleton
import QtQuick
import Norvel.Core as Core

// The one palette, type scale and spacing of the looks. Screens name these, never literals.
// Text pairs meet WCAG 2.1 AA (4.5:1 body, 3:1 large or bold ≥ 18.67 px) where the app leaves the
// colours open; tst_ThemeContrast checks them in both palettes.
QtObject {
    // The dark palette, as the settings screen chose it; the fixed colours are the same in both.
    readonly property bool dark: Core.SkinSettings.dark

    // Colours the app's rules fix.
    readonly property color main: "#8BC34A"          // SkinSettings.MAIN_COLOR, the buttons' resting label
    readonly property color fpcWidget: "#86D27B"     // Settings.FPC_WIDGET_COLOR
    readonly property color waterWidget: "#3FD2E4"   // Settings.WATER_WIDGET_COLOR
    readonly property color white: "#FFFFFF"         // the buttons' pressed or chosen label
    readonly property color selectMenuItem: "#9E9D24" // SkinSettings.SELECT_MENU_ITEM_COLOR
    readonly property color menuSelected: "#E5E4E2"  // a chosen menu entry's fill
    readonly property color textOnFixed: "#212121"   // text on the fixed light fills (menu entries)
    readonly property color ringTrackKkal: "#BBBBBB"  // behind the calories ring
    readonly property color ringTrackWater: "#CCCCCC" // behind the water ring

    // Palette.
    readonly property color mainDark: "#558B2F"
    readonly property color mainMedium: dark ? "#689F38" : "#7CB342"
    readonly property color mainLight: dark ? "#558B2F" : "#C5E1A5"
    readonly property color mainPale: dark ? "#263320" : "#F1F8E9"
    readonly property color textPrimary: dark ? "#E6E6E6" : "#212121"
    readonly property color textSecondary: dark ? "#B8B8B8" : "#616161"
    readonly property color textHint: dark ? "#A6A6A6" : "#6B6B6B"
    readonly property color textDisabled: dark ? "#7A7A7A" : "#9E9E9E"
    readonly property color divider: dark ? "#3A3A3A" : "#E0E0E0"
    readonly property color surface: dark ? "#1E1E1E" : "#FFFFFF"
    readonly property color background: dark ? "#121212" : "#FAFAFA"
    readonly property color scrim: "#80000000"       // popups' 0.5 background
    readonly property color toast: dark ? "#E6424242" : "#E6323232"
    readonly property color star: "#FFB300"          // rating marks
    readonly property color vkBlue: "#4A76A8"        // the VK connect button
    readonly property color mainStrong: "#33691E"    // header band, filled actions: white on it
    readonly property color mainDeep: "#174A1B"      // resting button fill under the fixed green label
    readonly property color mainSoft: dark ? "#33472A" : "#DCEDC8"
    readonly property color waterStrong: "#00727D"   // the drink action: white on it
    readonly property color waterPale: dark ? "#10363B" : "#E0F7FA"
    readonly property color textStrong: dark ? "#EEEEEE" : "#424242"
    readonly property color track: dark ? "#2E2E2E" : "#EEEEEE"
    readonly property color cardBorder: dark ? "#333333" : "#E6E6E6"
    readonly property color black: "#000000"
    readonly property color shadowEdge: dark ? "#66000000" : "#40000000"
    readonly property color shadowSoft: dark ? "#4D000000" : "#33000000"
    readonly property color pressOverlay: dark ? "#29FFFFFF" : "#1F000000"
    readonly property color hintScrim: "#B3000000"
    readonly property color promptScrim: "#99000000"
    readonly property color future: dark ? "#262626" : "#F5F5F5"        // statistics: days still to come
    readonly property color mainChosen: "#3B7D23"    // a chosen option's fill and a tap's ripple: white on it
    readonly property color mainText: dark ? "#AED581" : "#33691E" // green text: section titles, ring numbers
    readonly property color waterText: dark ? "#4DD0E1" : "#00727D" // the water ring's numbers

    // Type.
    readonly property string fontRegular: "RobotoRegular"
    readonly property string fontBold: "RobotoBold"
    readonly property int fontCaption: 13
    readonly property int fontBody: 15
    readonly property int fontSubtitle: 17
    readonly property int fontTitle: 20
    readonly property int fontDisplay: 24
    readonly property int fontSmall: 11
    readonly property int fontButton: 16
    readonly property int fontHero: 30

    // Spacing and shapes.
    readonly property int spacingXS: 4
    readonly property int spacingS: 8
    readonly property int spacingM: 16
    readonly property int spacingL: 24
    readonly property int radiusS: 4
    readonly property int radiusM: 8
    readonly property int radiusL: 16
    readonly property int spacingSM: 12
    readonly property int radiusXS: 2
    readonly property int spacingXL: 32
    readonly property int touchTarget: 48

    // Widths from a phone to a tablet: the widest a form, a feed card or a recipe still reads well,
    // and the side menu's span (its panel is 0.8 of it, a phone's width).
    readonly property int formWidth: 600
    readonly property int cardWidth: 640
    readonly property int recipeWidth: 720
    readonly property int menuSpan: 450
}
