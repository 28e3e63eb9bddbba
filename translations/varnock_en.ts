<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>CompanionTools</name>
    <message>
        <source>ツールがファイルではなくなりました</source>
        <translation>The tool is no longer a file</translation>
    </message>
</context>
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
    <name>ListContextMenu</name>
    <message>
        <source>フォルダがありません</source>
        <translation>No such folder</translation>
    </message>
    <message>
        <source>フォルダ</source>
        <translation>Add folder</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>全削除</source>
        <translation>Remove all</translation>
    </message>
    <message>
        <source>Ｂに移動</source>
        <translation>Move to B</translation>
    </message>
    <message>
        <source>Ａに移動</source>
        <translation>Move to A</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>親開く</source>
        <translation>Open parent</translation>
    </message>
    <message>
        <source>作成日最古</source>
        <translation>Created = oldest file</translation>
    </message>
    <message>
        <source>更新日最新</source>
        <translation>Modified = newest file</translation>
    </message>
    <message>
        <source>空サブフォルダ削除</source>
        <translation>Delete empty subfolders</translation>
    </message>
    <message>
        <source>コンテキストメニュー</source>
        <translation>Context menu</translation>
    </message>
    <message>
        <source>Zumbrel開く</source>
        <translation>Open in Zumbrel</translation>
    </message>
    <message>
        <source>全Zumbrel開く</source>
        <translation>Open all in Zumbrel</translation>
    </message>
    <message>
        <source>Pexilo開く</source>
        <translation>Open in Pexilo</translation>
    </message>
    <message>
        <source>全Pexilo開く</source>
        <translation>Open all in Pexilo</translation>
    </message>
    <message>
        <source>Torvane開く</source>
        <translation>Open in Torvane</translation>
    </message>
    <message>
        <source>Mislow開く</source>
        <translation>Open in Mislow</translation>
    </message>
    <message>
        <source>Quadrel開く</source>
        <translation>Open in Quadrel</translation>
    </message>
    <message>
        <source>%1で開く</source>
        <translation>Open with %1</translation>
    </message>
    <message>
        <source>パスをコピー</source>
        <translation>Copy path</translation>
    </message>
    <message>
        <source>開けません: %1 (%2)</source>
        <translation>Cannot open: %1 (%2)</translation>
    </message>
    <message>
        <source>起動できません: %1 (%2)</source>
        <translation>Cannot start: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>ポップアップ(&amp;P)</source>
        <translation>&amp;Pop-up</translation>
    </message>
    <message>
        <source>Thread実行中です</source>
        <translation>Thread running</translation>
    </message>
    <message>
        <source>先に「中止」を押してください。</source>
        <translation>Press “Stop” first.</translation>
    </message>
    <message>
        <source>開始できません: どのパスも「何もしない」です。</source>
        <translation>Cannot start: every pass is set to “Do nothing”.</translation>
    </message>
    <message>
        <source>Threadを開始できません</source>
        <translation>Cannot start the thread</translation>
    </message>
    <message>
        <source>バージョン情報</source>
        <translation>About</translation>
    </message>
    <message>
        <source>結果一覧(&amp;R)</source>
        <translation>&amp;Results</translation>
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
