/* Version of the widget library, for `strings libWidgets.a`. */
const char XsWidgetsVersion[] = "@(#)Quon libWidgets 3.2";
