-- What every PostgreSQL database of the books holds besides its tables: run once when the
-- database is made (and on the tests' template), in one transaction.
begin;

-- Case-insensitive text for every key column: "=", "<", "order by" and "like" ignore case, as the
-- SQLite books' NOCASE does. A trusted extension: the owner of the database may create it.
create extension if not exists citext;

-- Trigram indexes for the goods search ("contains the text"), trusted like citext.
create extension if not exists pg_trgm;

-- Yes/no columns: 0 or 1, never NULL, compared and summed as numbers as on SQLite. The layer
-- reads every smallint result as a yes/no ("True"/"False"), results giving a domain's base type:
-- no other column of the books may be declared smallint.
do $$ begin
    create domain yesno as smallint not null default 0 check (value in (0, 1));
exception when duplicate_object then null;
end $$;

-- The rounding of stored amounts, the rule of database/Rounding.cpp: 1e-9 added, halves away
-- from zero, n clamped to 0..8. Exact on numeric, so it agrees with the C++ rule wherever the
-- 1e-9 absorbs a double's error. A NULL amount stays NULL; a NULL n counts as 0.
create or replace function R(x numeric, n integer) returns numeric
language sql immutable parallel safe
as $$ select round(x + 0.000000001, least(greatest(coalesce(n, 0), 0), 8)) $$;

-- Two functions of the embedded engine that statements of the books call, by the same rules, so
-- that one statement text serves both: instr(a, b), the 1-based place of b in a (0 when absent,
-- NULL when either is NULL), and group_concat(x), the values joined by ",", NULLs left out, or
-- group_concat(x, separator) joined by the separator.
create or replace function instr(a text, b text) returns integer
language sql immutable parallel safe
as $$ select strpos(a, b) $$;

create or replace function group_concat_step(joined text, v text) returns text
language sql immutable parallel safe
as $$ select case when v is null then joined when joined is null then v else joined || ',' || v end $$;

do $$ begin
    create aggregate group_concat(text) (sfunc = group_concat_step, stype = text);
exception when duplicate_function then null;
end $$;

create or replace function group_concat_step(joined text, v text, separator text) returns text
language sql immutable parallel safe
as $$ select case when v is null then joined when joined is null then v else joined || coalesce(separator, '') || v end $$;

do $$ begin
    create aggregate group_concat(text, text) (sfunc = group_concat_step, stype = text);
exception when duplicate_function then null;
end $$;

-- Byte order by the name the embedded engine gives it, so that one statement text may group or sort
-- a text on its stored bytes on both (`x collate "binary"`): the database's own order and case
-- folding (LC_COLLATE=C and its LC_CTYPE), so that a citext compares under it as it always does.
do $$ begin
    execute format('create collation if not exists "binary" (lc_collate = %L, lc_ctype = %L)', 'C',
                   (select datctype from pg_database where datname = current_database()));
end $$;

commit;
