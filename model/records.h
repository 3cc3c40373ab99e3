/*
 * The project tree: plain records owned top-down.
 *
 * Every record is allocated zero-filled through DbgMalloc; text fields are
 * owned copies (NULL and "" both mean "not set"); lists are singly linked
 * through Next and owned by the record that holds the head. Live widgets and
 * editor windows are only referenced.
 */
#ifndef QUON_MODEL_RECORDS_H
#define QUON_MODEL_RECORDS_H

#include <X11/Intrinsic.h>
#include <stdint.h>

struct EditorRec; /* a source-editor window (designer) */
struct UndoRec;   /* an undo snapshot */

/* Saved geometry of one source-editor window; all zero: nothing saved. */
struct EdGeom {
  int16_t x;
  int16_t y;
  uint16_t width;
  uint16_t height;
};

/* First and last line of a code text in the generated source. */
struct LineRange {
  int32_t first;
  int32_t last;
};

/* The ranges of PrjRec.FuncLines, DlgRec.Lines and CbRec.Lines. */
enum { FUNC_PROTO_LINES = 0, FUNC_CODE_LINES = 1, FUNC_DOKU_LINES = 2 };
enum {
  DLG_CREATE_LINES = 0,
  DLG_PROTO_LINES = 1,
  DLG_INIT_LINES = 2,
  DLG_FINIT_LINES = 3,
  DLG_DOKU_LINES = 4
};
enum { CB_CODE_LINES = 0, CB_PROTO_LINES = 1, CB_DOKU_LINES = 2 };

/* The project's 29 option words, in file order ("Prj." + name). */
struct PrjOptions {
  int32_t ILan;
  int32_t UseLXquon;
  int32_t Lan; /* 1 K&R C, 2 ANSI C, 3 C++ */
  int32_t FF;
  int32_t Debug;
  int32_t GenLan;
  int32_t GenMain;
  int32_t MaSt;
  int32_t SimpleB;
  int32_t TBOpen;
  int32_t USeG;
  int32_t Refr;
  int32_t EdWC;
  int32_t GenXm;
  int32_t GenZelv;
  int32_t GenMath;
  int32_t GenXpm;
  int32_t HtmlIndex;
  int32_t HtmlCont;
  int32_t GenResLink;
  int32_t FirstTime;
  int32_t SaveTime;
  int32_t AutoSaveOn;
  int32_t AutoSaveLocked;
  int32_t UseFvwmWorkaround;
  int32_t AutoHtml;
  int32_t GenOneHtmlFile;
  int32_t ScaleFactor;
  int32_t FreeLabelStrings;
};
enum { PRJ_OPTION_COUNT = 29 };

/* Language of the generated source (PrjOptions.Lan). */
enum { LAN_KR_C = 1, LAN_ANSI_C = 2, LAN_CPP = 3 };

/* One (font name, alias) pair; an array of them ends with Font == NULL. */
struct FontAliasRec {
  char *Font;
  char *Alias;
};

struct CbRec;
struct EvRec;
struct AttRec;
struct ResRec;
struct WidRec;
struct CtRec;
struct MenuRec;
struct DcRec;
struct DlgRec;
struct LinkPrjRec;

/* Linked project: path, the names of the dialogs taken over from it. */
struct LinkPrjRec {
  char *Path;
  int32_t DlgCount;
  char **DlgNames; /* DlgCount owned texts */
  LinkPrjRec *Next;
};

/* The project. */
struct PrjRec {
  char *Path; /* project file actually read or to be written */
  char *Docu;
  char *Designer;
  char *ProName;
  char *ProResName;
  char *ProDir; /* ends in "/" */
  char *ProVersion;
  char *ProDate;
  char *InstallDir; /* "" for a new project: unset */
  char *Header;
  EditorRec *HeaderEd;
  EdGeom HeaderGeom;
  DlgRec *Dialogs;
  PrjOptions *Options;
  int32_t FuncCount;
  char **FuncCode;   /* FuncCount entries, each may be NULL */
  char **FuncDoku;   /* FuncCount entries */
  int32_t *Func_IE;  /* 1 event-handler function, 0 ordinary */
  EditorRec **FuncDokuEd;
  EdGeom *FuncDokuGeom;
  EditorRec **FuncCodeEd;
  EdGeom *FuncCodeGeom;
  LineRange HeaderLines;
  LineRange *FuncLines[3]; /* per function, three ranges of generated lines */
  FontAliasRec *Fonts;     /* NULL when the project has none */
  char *HObj;
  char *HFile;
  char *ResCont;
  EditorRec *ResContEd;
  EdGeom ResContGeom;
  char *FbCont;
  EditorRec *FbContEd;
  EdGeom FbContGeom;
  UndoRec *Undo;
  LinkPrjRec *Links;
};

/* Labels of a file-selection box (DcRec.Labels). */
enum {
  FSB_OK_LAB,
  FSB_CANCEL_LAB,
  FSB_HELP_LAB,
  FSB_APPLY_LAB,
  FSB_LIST_LAB,
  FSB_FILE_LAB,
  FSB_FILT_LAB,
  FSB_ENTY_LAB,
  FSB_IPATH,
  FSB_LABEL_COUNT
};

/* Geometry and labels of a dialog that is a predefined Motif dialog box. */
struct DcRec {
  uint16_t x;
  uint16_t y;
  uint16_t width;
  uint16_t height;
  char **Labels; /* FSB_LABEL_COUNT texts, only for Typ 1; else NULL */
};

/* A dialog. */
struct DlgRec {
  DlgRec *Next;
  char *Title;
  char *Name;
  Widget Shell; /* live shell in the designer */
  Widget Thumb; /* thumbnail form in the main window */
  Pixmap ThumbPicture; /* rendered thumbnail picture, 0 until drawn */
  uint16_t Width;
  uint16_t Height;
  uint16_t X;
  uint16_t Y;
  uint16_t TBWidth;
  uint16_t TBHeight;
  uint16_t TBX;
  uint16_t TBY;
  int32_t TBVisible;
  int32_t Mod;
  int32_t Typ; /* 0 containers; else a predefined dialog box (1 file selection) */
  MenuRec *MenuBar;
  MenuRec *Popup;
  int32_t Resize;
  int32_t Main;
  int32_t Stat;
  int32_t Topl;
  int32_t DefPos;
  int32_t ResD;
  char *Par;
  char *Init;
  EditorRec *InitEd;
  EdGeom InitGeom;
  char *Finit;
  EditorRec *FinitEd;
  EdGeom FinitGeom;
  char *Doku;
  EditorRec *DokuEd;
  EdGeom DokuGeom;
  CtRec *Containers; /* root container list; NULL when Typ != 0 */
  DcRec *Dc;         /* only when Typ != 0 */
  int32_t Unit;
  LineRange Lines[5];
  char *HObj;
  char *HFile;
  int32_t NoShell;
  int32_t Linked;
};

/* A container node of a dialog. */
struct CtRec {
  CtRec *Next;
  CtRec *Parent; /* NULL for a root container */
  uint32_t Cnt;  /* counter for generated variable names */
  WidRec *Self;  /* the container's own widget (type > 1000) */
  WidRec *Frame; /* its frame (type 24); never in a child list */
  int32_t ShowFrame;
  WidRec *Widgets;
  CtRec *Subs;
};

/* Sides of a widget's form attachments (WidRec.Att). */
enum { ATT_LEFT = 0, ATT_RIGHT = 1, ATT_TOP = 2, ATT_BOTTOM = 3 };

enum { WID_PAYLOAD_WORDS = 15 };

/* A widget of a designed dialog. */
struct WidRec {
  WidRec *Next;
  CtRec *Owner; /* NULL for menu items */
  Widget Live;
  Widget Outer; /* the live widget or its scrolled-window parent */
  int32_t Typ;
  int32_t Left;
  int32_t Top;
  int32_t Right;
  int32_t Bottom;
  int16_t ShadowW;
  uint16_t FrameW;
  int32_t Active;
  int32_t GlobVar;
  char *ID;
  char *ResName;
  char *Qhelp_name;
  char *Hyper_object;
  char *Hyper_file;
  CbRec *Callbacks;
  EvRec *Events;
  WidRec *Children;
  AttRec *Att[4]; /* ATT_LEFT, ATT_RIGHT, ATT_TOP, ATT_BOTTOM */
  ResRec *Resources; /* newest first */
  char *BgPixmap;
  int32_t IncPix;
  /* The widget type's own fields. Words are pointer-sized: a word may hold
     a text, a list or a live widget. */
  intptr_t Data[WID_PAYLOAD_WORDS];
};

/* Payload words the model itself reads. */
enum {
  PANED_ORDER_WORD = 0, /* WT_PANED: the pane order */
  FRAME_LABEL_WORD = 3, /* WT_FRAME: the title text ("Frame.Label") */
  FRAME_TITLE_WORD = 4  /* WT_FRAME: the live title widget */
};

/* A callback of a widget. */
struct CbRec {
  CbRec *Next;
  char *Name;
  char *Type;
  char *Data;
  char *CbTyp;
  char *Code;
  EditorRec *CodeEd;
  EdGeom CodeGeom;
  char *Doku;
  EditorRec *DokuEd;
  EdGeom DokuGeom;
  int32_t ExternCb;
  int32_t Generate;
  LineRange Lines[3];
  /* Where the function's name and the body's "{" stand, counted from the
     first line of the code range as written and in Code (0: not known).
     The lines before the name's are Code's own; the header in the
     project's language may take more or fewer lines than Code's own. */
  int32_t HeadLine;
  int32_t WrittenBraceLine;
  int32_t CodeBraceLine;
};

/* An event handler of a widget. */
struct EvRec {
  EvRec *Next;
  char *Name;
  char *Data;
  char *Mask;
  int32_t CTD;
};

/* One form attachment of one side. */
struct AttRec {
  int32_t Type;
  int32_t Offset;
  int32_t Position;
  char *WidId;
};

/* AttRec.Type values. */
enum {
  ATTACH_FORM = 4,
  ATTACH_OPPOSITE_FORM = 5,
  ATTACH_WIDGET = 6,
  ATTACH_OPPOSITE_WIDGET = 7,
  ATTACH_NONE = 8,
  ATTACH_POSITION = 9
};

/* Where a resource setting goes (ResRec.Location). */
enum {
  RES_NOT_SET = 0,
  RES_IN_CODE = 1,
  RES_IN_FILE = 2,
  RES_IN_FALLBACK = 3,
  RES_IN_FILE_AND_FALLBACK = 4
};

/* One resource setting of a widget. */
struct ResRec {
  ResRec *Next;
  int32_t Location;
  char *Name;
  char *Class;
  char *Prefix;
  char *Value;
  int32_t Type;
};

/* A menu bar or popup menu of a dialog. */
struct MenuRec {
  char *ID;
  Widget Live;
  WidRec *Items;
};

/* Payload words of other types that the model reads (pixmap includes). */
enum {
  PUSH_INCL_WORD = 8, /* WT_PUSH: pixmaps compiled in */
  PUSH_PIXNAME_WORD = 9,
  PUSH_SELNAME_WORD = 10,
  PUSH_INSNAME_WORD = 11,
  TOGGLE_PIXNAME_WORD = 1, /* WT_TOGGLE, WT_MENUTOGGLE */
  TOGGLE_SELNAME_WORD = 2,
  TOGGLE_INCL_WORD = 12,
  TOGGLE_INSNAME_WORD = 13,
  LTREE_BRANCH_WORD = 0, /* WT_LISTTREE */
  LTREE_BRANCHO_WORD = 1,
  LTREE_LEAF_WORD = 2,
  LTREE_LEAFO_WORD = 3,
  LTREE_INCL_WORD = 4
};

/* Payload word of a text field (WT_TEXTFIELD) that the shell reads: set
   when the field shows the dialog's quick help ("Ent.Qhelp"). */
enum { TEXTFIELD_QHELP_WORD = 7 };

/* Widget type codes the model itself knows. */
enum {
  WT_PUSH = 1,
  WT_TEXTFIELD = 4,
  WT_TOGGLE = 5,
  WT_MENUBUTTON = 22,
  WT_MENUSEP = 23,
  WT_FRAME = 24,
  WT_MENUTOGGLE = 27,
  WT_OPTION = 506,
  WT_NUM_ENTRY = 507,
  WT_LISTTREE = 510,
  WT_CONTAINER_MIN = 1001, /* a type above 1000 is a container */
  WT_PANED = 1006
};

static inline int IsContainerType(int32_t typ) { return typ > 1000; }

#endif
