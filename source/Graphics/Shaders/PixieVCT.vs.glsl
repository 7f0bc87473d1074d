// An animation part's vertex: already placed by the part's transforms, then
// moved by the world matrix in force and the view-projection matrix.
layout(std140) uniform VS_Globals {
    mat4 WorldMtx;
    mat4 ViewProjectionMtx;
};

in vec3 POSITION;
in vec4 COLOR;
in vec2 TEXCOORD;

out vec4 v_color;
out vec2 v_uv;

void main()
{
    gl_Position = vec4(POSITION, 1.0) * WorldMtx * ViewProjectionMtx;
    v_color = COLOR;
    v_uv = TEXCOORD;
}
