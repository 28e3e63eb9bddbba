<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>FolderListModel</name>
    <message>
        <source>[use] Group&#x3000;A</source>
        <translation>[use] Group A</translation>
    </message>
    <message>
        <source>[use] Group&#x3000;B</source>
        <translation>[use] Group B</translation>
    </message>
    <message>
        <source>更新日</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>作成日</source>
        <translation>Created</translation>
    </message>
</context>
<context>
    <name>FolderLists</name>
    <message>
        <source>フォルダの選択</source>
        <translation>Select a folder</translation>
    </message>
    <message>
        <source>Thread実行中のため追加できません。先に「中止」を押してください。</source>
        <translation>Cannot add while a thread runs. Press “Stop” first.</translation>
    </message>
    <message>
        <source>ごみ箱のフォルダは検索しないため追加できません: %1</source>
        <translation>A trash folder is never searched, so it cannot be added: %1</translation>
    </message>
</context>
<context>
    <name>MatchViewer</name>
    <message>
        <source>画像表示</source>
        <translation>Picture view</translation>
    </message>
</context>
<context>
    <name>PassProgressBar</name>
    <message>
        <source>ロード=%1</source>
        <translation>Loaded=%1</translation>
    </message>
    <message>
        <source>同サイズ=%1/%2</source>
        <translation>Same size=%1/%2</translation>
    </message>
</context>
</TS>
