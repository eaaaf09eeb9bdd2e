#pragma once

#include <QColor>
#include <QFont>
#include <QObject>

#include <vector>

class TcxStyleRepository;

// A named look (colours and font) that grid views refer to.
class TcxStyle : public QObject {
 public:
  TcxStyle(TcxStyleRepository* repository, const QString& name);
  QColor Color;
  QColor TextColor;
  QFont Font;
  bool HasColor() const { return Color.isValid(); }
};

enum class TcxStyleSheetKind { TableView, BandedTableView };

// A set of styles for one kind of grid view, shown by its caption.
class TcxGridStyleSheet : public QObject {
 public:
  TcxGridStyleSheet(TcxStyleRepository* repository, const QString& name, TcxStyleSheetKind kind);
  TcxStyleSheetKind Kind() const { return m_kind; }
  QString Caption;
  // The view's parts ("Content", "Header", "Footer", "Selection", ...) and their styles.
  void SetStyle(const QString& part, TcxStyle* style);
  TcxStyle* Style(const QString& part) const;

 private:
  TcxStyleSheetKind m_kind;
  std::vector<std::pair<QString, TcxStyle*>> m_styles;
};

// The styles and style sheets shared by the forms of one module.
class TcxStyleRepository : public QObject {
 public:
  TcxStyleRepository(QObject* owner, const QString& name);
  QString ClassName() const { return QStringLiteral("TcxStyleRepository"); }

  TcxStyle* CreateStyle(const QString& name);
  TcxGridStyleSheet* CreateStyleSheet(const QString& name, TcxStyleSheetKind kind);
  int StyleCount() const { return int(m_styles.size()); }
  TcxStyle* Styles(int index) const { return m_styles.at(size_t(index)); }
  int StyleSheetCount() const { return int(m_sheets.size()); }
  TcxGridStyleSheet* StyleSheets(int index) const { return m_sheets.at(size_t(index)); }
  TcxStyle* FindStyle(const QString& name) const;
  TcxGridStyleSheet* FindStyleSheet(const QString& name) const;

 private:
  std::vector<TcxStyle*> m_styles;
  std::vector<TcxGridStyleSheet*> m_sheets;
};
