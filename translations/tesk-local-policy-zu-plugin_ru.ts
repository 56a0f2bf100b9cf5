<?xml version='1.0' encoding='utf-8'?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>LocalPolicyZuPlugin</name>
    <message>
        <source>LocalPolicyZuPlugin</source>
        <translation>Локальный модуль политики входа в систему</translation>
    </message>
    <message>
        <source>Support password and account policies for ZU distribution</source>
        <translation>Поддержка политик паролей и учётных записей</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation>Не удалось прочитать «%1»: %2</translation>
    </message>
    <message>
        <source>The user &quot;%1&quot; does not exist</source>
        <translation>Пользователь &quot;%1&quot; не существует</translation>
    </message>
    <message>
        <source>The group &quot;%1&quot; does not exist</source>
        <translation>Группа &quot;%1&quot; не существует</translation>
    </message>
    <message>
        <source>Read velcor login user rules</source>
        <translation>Чтение правил входа пользователей</translation>
    </message>
    <message>
        <source>Update velcor login user rules</source>
        <translation>Изменение правил входа пользователей</translation>
    </message>
    <message>
        <source>Process: "%1 %2". Error: %3.
"Not started"</source>
        <translation>Процесс: "%1 %2". Ошибка: %3.
"Не запущен"</translation>
    </message>
    <message>
        <source>Process: "%1 %2". Error: %3.
"Not finished"</source>
        <translation>Процесс: "%1 %2". Ошибка: %3.
"Не завершён"</translation>
    </message>
    <message>
        <source>Process: "%1 %2". Exit code: %3.
"%4"</source>
        <translation>Процесс: "%1 %2". Код завершения: %3.
"%4"</translation>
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
    <message>
        <source>flock( &quot;%1&quot; ) != 0
%2</source>
        <translation>flock( &quot;%1&quot; ) != 0
%2</translation>
    </message>
    <message>
        <source>(only the first %1 KiB of the output are shown)</source>
        <translation>(показаны только первые %1 КиБ вывода)</translation>
    </message>
</context>
<context>
    <name>VelcorConfFile</name>
    <message>
        <source>File '%1' not exist</source>
        <translation>Файл '%1' не существует</translation>
    </message>
    <message>
        <source>Open file '%1' error</source>
        <translation>Ошибка открытия файла '%1'</translation>
    </message>
    <message>
        <source>Write file '%1' error</source>
        <translation>Ошибка записи файла '%1'</translation>
    </message>
</context>
<context>
    <name>VelcorLocalLoginData</name>
    <message>
        <source>"value" must be 0, 1, 2 or 3</source>
        <translation>"value" должно быть 0, 1, 2 или 3</translation>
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
        <source>Logging in local users is allowed for all local users with all credential attributes defined for them in local databases. It is the default login mode for domain and non-domain computers. On domain computers, it is recommended to use 'Allowed to admin'</source>
        <translation>Вход локальных пользователей разрешён всем локальным пользователям со всеми атрибутами полномочий, заданными для них в локальных базах данных. Это режим входа по умолчанию для компьютеров в домене и вне домена. На компьютерах в домене рекомендуется использовать 'Разрешён администраторам'</translation>
    </message>
    <message>
        <source>Allowed to admin</source>
        <translation>Разрешён администраторам</translation>
    </message>
    <message>
        <source>Logging in local users is allowed only for local users who are members of the local group "orvel-admin".</source>
        <translation>Вход локальных пользователей разрешён только локальным пользователям, входящим в локальную группу "orvel-admin".</translation>
    </message>
    <message>
        <source>Forbidden to all</source>
        <translation>Запрещён всем</translation>
    </message>
    <message>
        <source>Logging in local users is prohibited for all categories of local users. Valid only on computers within the domain. On non-domain computers, it is completely ignored, i.e. considered as 'Allowed to all'</source>
        <translation>Вход локальных пользователей запрещён для всех категорий локальных пользователей. Действует только на компьютерах в домене. На компьютерах вне домена полностью игнорируется, т. е. считается 'Разрешён всем'</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>The configuration file does not contain the required parameter. In such a situation, it is considered that the system accepts the value of '%1'</source>
        <translation>Файл настройки не содержит нужного параметра. В этом случае считается, что система принимает значение '%1'</translation>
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
