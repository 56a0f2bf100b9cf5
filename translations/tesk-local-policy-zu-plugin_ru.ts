<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>LocalPolicyZuPlugin</name>
    <message>
        <source>LocalPolicyZuPlugin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Support password and account policies for ZU distribution</source>
        <translation>Поддержка политик паролей и учётных записей</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Read velcor login user rules</source>
        <translation>Чтение правил входа пользователей</translation>
    </message>
    <message>
        <source>Update velcor login user rules</source>
        <translation>Изменение правил входа пользователей</translation>
    </message>
    <message>
        <source>Process: &quot;%1 %2&quot;. Error: %3.
&quot;Not started&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process: &quot;%1 %2&quot;. Error: %3.
&quot;Not finished&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process: &quot;%1 %2&quot;. Exit code: %3.
&quot;%4&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal error: %1</source>
        <translation>Внутренняя ошибка: %1</translation>
    </message>
    <message>
        <source>Internal errror: %1</source>
        <translation>Внутренняя ошибка: %1</translation>
    </message>
    <message>
        <source>undefined target</source>
        <translation>не определён объект</translation>
    </message>
    <message>
        <source>Failed to add audit record</source>
        <translation>Не удалось добавить запись аудита</translation>
    </message>
</context>
<context>
    <name>VelcorConfFile</name>
    <message>
        <source>File &apos;%1&apos; not exist</source>
        <translation>Файл &apos;%1&apos; не существует</translation>
    </message>
    <message>
        <source>Open file &apos;%1&apos; error</source>
        <translation>Ошибка открытия файла &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Write file &apos;%1&apos; error</source>
        <translation>Ошибка записи файла &apos;%1&apos;</translation>
    </message>
</context>
<context>
    <name>VelcorLocalLoginData</name>
    <message>
        <source>&quot;value&quot; must be 0, 1, 2 or 3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VelcorLocalLoginElement</name>
    <message>
        <source>Local login policy</source>
        <translation>Политика локального входа</translation>
    </message>
    <message>
        <source>Advanced login settings for local users</source>
        <translation>Дополнительные настройки входа локальных пользователей</translation>
    </message>
</context>
<context>
    <name>VelcorLocalLoginModule</name>
    <message>
        <source>Support for local account velcor login rules</source>
        <translation>Поддержка правил входа локальных учётных записей</translation>
    </message>
</context>
<context>
    <name>VelcorLocalLoginWidget</name>
    <message>
        <source>Allowed to all</source>
        <translation>Разрешён всем</translation>
    </message>
    <message>
        <source>Logging in local users is allowed for all local users with all credential attributes defined for them in local databases. It is the default login mode for domain and non-domain computers. On domain computers, it is recommended to use &apos;Allowed to admin&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allowed to admin</source>
        <translation>Разрешён администраторам</translation>
    </message>
    <message>
        <source>Logging in local users is allowed only for local users who are members of the local group &quot;orvel-admin&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forbidden to all</source>
        <translation>Запрещён всем</translation>
    </message>
    <message>
        <source>Logging in local users is prohibited for all categories of local users. Valid only on computers within the domain. On non-domain computers, it is completely ignored, i.e. considered as &apos;Allowed to all&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>The configuration file does not contain the required parameter. In such a situation, it is considered that the system accepts the value of &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login mode %1 is none of 1 (all), 2 (admin) and 3 (no).</source>
        <translation>Режим входа %1 не равен ни 1 (all), ни 2 (admin), ни 3 (no).</translation>
    </message>
    <message>
        <source>The page takes VelcorLocalLoginData, not %1.</source>
        <translation>Страница принимает VelcorLocalLoginData, а не %1.</translation>
    </message>
</context>
</TS>
